// The 3D bodies of the wall package as plain triangle meshes, built from an object's own plan
// geometry and heights: a wall's mitred prism with the through holes of its openings, a round
// wall's ring sector, a window's frame and pane, a door's frame and leaf. Every body is closed:
// each edge belongs to two triangles that run along it in opposite directions, and the
// triangles turn counter-clockwise seen from outside. Coordinates are the object's local ones
// (x along, y across toward the down side, z up), in metres.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"
#include "std/wall/wall/calc.h"

struct WallMesh {
    std::vector<Point3Value> vertices;
    std::vector<std::array<int32_t, 3>> triangles;
};

// An opening's hole in a wall: local x from x0 to x1, heights above the wall's level from z0
// to z1 (z0 0: a door, open to the floor).
struct WallHole {
    double x0, x1;
    double z0, z1;
};

// The least solid kept between a hole and a wall's end or top, and the least hole.
constexpr double kWallBodyMinSolid = 0.01;

struct WallBodyShape {
    double width;
    double depth;
    WallJoinState join;  // the corner offsets give the mitred footprint
    double level;        // the elevation of the wall's foot (minus its z property)
    double leftHeight;   // at x = 0
    double rightHeight;  // at x = width; the top is the plane through both
    std::vector<WallHole> holes;
};

// The holes as the body cuts them: inside the footprint's full-depth middle, under the top,
// each at least kWallBodyMinSolid away from the ends and the top; too small ones dropped.
std::vector<WallHole> ClampWallHoles(const WallBodyShape& shape);

WallMesh BuildWallBody(const WallBodyShape& shape);

// A ring sector about the origin from angle1 counter-clockwise to angle2, of centre-line radius
// and thickness, from level up by height; the arcs are cut into chords that stray at most
// chordTolerance from the outer edge.
int32_t GetRoundWallSegments(double radius, double depth, double angle1, double angle2,
                             double chordTolerance);
WallMesh BuildRoundWallBody(double radius, double depth, double angle1, double angle2, double level,
                            double height, double chordTolerance);

// A window (left, right, up, down as its plan; the pane on its alignment line) from startH up
// by height; a door's frame from the floor up by height with its leaf as drawn in plan. The
// body is the frame and the pane or leaf, each also on its own (they take their own surfaces).
WallMesh BuildWindowBody(double left, double right, double up, double down, int32_t alignment,
                         double startH, double height);
WallMesh BuildWindowFrame(double left, double right, double up, double down, double startH,
                          double height);
WallMesh BuildWindowPane(double left, double right, double up, double down, int32_t alignment,
                         double startH, double height);
WallMesh BuildDoorBody(double left, double right, double up, double down, int32_t isUp,
                       int32_t isLeft, int32_t doorAngle, double height);
WallMesh BuildDoorFrame(double left, double right, double up, double down, double height);
WallMesh BuildDoorLeaf(double left, double right, double up, double down, int32_t isUp,
                       int32_t isLeft, int32_t doorAngle, double height);

// A second mesh appended to the first (its shells kept apart).
void AppendWallMesh(WallMesh* to, const WallMesh& mesh);
// The mesh turned by angle about the z axis, then moved by (dx, dy, dz).
void PlaceWallMesh(WallMesh* mesh, double dx, double dy, double dz, double angle);
// The mesh mirrored across the plane y = at (its triangles turned to stay outward).
void MirrorWallMeshY(WallMesh* mesh, double at);

// Checks and measures of a mesh: each edge in two triangles, opposite ways; the enclosed
// volume (divergence theorem); the bounds.
int32_t IsWallMeshClosed(const WallMesh& mesh);
double GetWallMeshVolume(const WallMesh& mesh);
void GetWallMeshBounds(const WallMesh& mesh, Point3Value* lo, Point3Value* hi);
