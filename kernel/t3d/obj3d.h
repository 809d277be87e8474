// 3D primitives: each constructor makes one renderer primitive and passes it through the common
// size check, so that degenerate shapes never reach a scene (a refused primitive is destroyed at
// once). Lengths are drawing units, angles radians; vertex data is three floats per vertex,
// points of the analytic shapes three doubles.
#pragma once

#include <cstdint>

#include "kernel/t3d/material3d.h"

struct pseq;
struct seq;

Obj3D Polygon3D(const float* vertices, int32_t count);
// No size check: a line of length 0 is still made.
Obj3D Line3D(double x1, double y1, double z1, double x2, double y2, double z2);
Obj3D RectWD3D(double x, double y, double z, double width, double depth, int32_t oneSided);
Obj3D RectWH3D(double x, double y, double z, double width, double height, int32_t oneSided);
Obj3D Disk3D(double cx, double cy, double cz, double nx, double ny, double nz, double radius);
Obj3D Sphere3D(double cx, double cy, double cz, double radius);
Obj3D Cyl3D(double bx, double by, double bz, double tx, double ty, double tz, double radius);
Obj3D ClosedCyl3D(double bx, double by, double bz, double tx, double ty, double tz, double radius);
Obj3D Torus3D(double cx, double cy, double cz, double ax, double ay, double az, double radius1,
              double radius2);
Obj3D Arrow3D(double sx, double sy, double sz, double ex, double ey, double ez, double halfWidth);
// Up to six faces of the box, each with its own state (null: none): s1 y-high, s2 y-low, s3
// x-low, s4 x-high, s5 z-low, s6 z-high; grouped x-low, x-high, z-low, z-high, y-high, y-low.
Obj3D TubeColor3D(double x, double y, double z, double width, double depth, double height,
                  int32_t xOn, int32_t yOn, int32_t zOn, const State3D* s1, const State3D* s2,
                  const State3D* s3, const State3D* s4, const State3D* s5, const State3D* s6);
Obj3D Tube3D(double x, double y, double z, double width, double depth, double height, int32_t xOn,
             int32_t yOn, int32_t zOn);
Obj3D ClosedTube3D(double x, double y, double z, double width, double depth, double height);

// Meshes: polygon count, vertices per polygon, zero-based indices of all polygons in order, and
// per-vertex arrays of three floats (as many vertices as the highest index needs).
Obj3D PolygonMesh3D(int32_t polygons, const int32_t* sizes, const int32_t* indices,
                    const float* positions);
Obj3D SmoothPolygonMesh3D(int32_t polygons, const int32_t* sizes, const int32_t* indices,
                          const float* positions, double creaseAngle);
Obj3D PolygonMeshNormals3D(int32_t polygons, const int32_t* sizes, const int32_t* indices,
                           const float* positions, const float* normals);
Obj3D PolygonMeshNormalsTexCoords3D(int32_t polygons, const int32_t* sizes, const int32_t* indices,
                                    const float* positions, const float* normals,
                                    const float* texCoords);
// The mesh and the polygon as the renderer makes them, without the size check.
Obj3D MakePolygonMesh3D(int32_t polygons, const int32_t* sizes, const int32_t* indices,
                        const float* positions);
Obj3D MakePolygon3D(const float* vertices, int32_t count);
// points: Point3f records; the count and index sequences are emptied, not freed.
Obj3D PolygonMeshFromSeq3D(pseq* points, seq* counts, seq* indices);

void SectionCylinder3D(Obj3D primitive, double x, double y, double z, double angle);
void SectionTorus3D(Obj3D primitive, double x, double y, double z, double angle1, double angle2,
                    double angle3);
void NoShadowPrim3D(Obj3D primitive);

// The primitive when at least two axes of its bounds are 1e-10 or longer; else it is destroyed,
// developer mode reports it, and the answer is 0.
Obj3D CheckPrimSize3D(const char* name, Obj3D primitive);
// The kit's bounds of primitives (handles carried as pointers) and of one primitive.
void GetPrimSeqBounds3D(const pseq* primitives, float* min, float* max);
void GetPrimBounds3D(Obj3D primitive, float* min, float* max);
