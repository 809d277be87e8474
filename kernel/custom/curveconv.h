// Bridges between curves, 2D graph nodes and 3D meshes for the content packages: a path node's
// outline as a curve, a flat polygon mesh or an extrusion; a curve as a graph node; outline
// collision tests; the 2.5D rectangle path; centring a node on a point; and layer numbers given to
// the nodes of a snapper's graph.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Curve;
struct Graph;
struct Snapper;
struct ProjectionContext;
struct Mesh3D;  // owned by the 3D layer

// The 3D layer sits above the kernel's middle and registers how meshes are made: a one-polygon
// mesh of float triples (the arrays are copied), the single current polygon that an extrusion is
// built from, and the extrusion itself. Unset: no mesh is made, and that is reported.
struct CurveMeshHooks {
    Mesh3D* (*polygonMesh)(int polygons, const int32_t* vertexCounts, const int32_t* indices,
                           const float* vertices);
    void (*addPolygonVertex)(float x, float y, float z);
    void (*reversePolygon)();
    Mesh3D* (*extrudePolygonMesh)(double dx, double dy, double dz, int32_t flag1, int32_t flag2,
                                  double value, int32_t mode);
};
void SetCurveMeshHooks(const CurveMeshHooks& hooks);

// The outline of the node with that id; null (reported) when the graph has none. With
// deleteGraph set the graph is deleted afterwards in every case.
Curve* GetGidCurve(Graph* graph, EnumSym id, double arcRes, int32_t deleteGraph);
Mesh3D* CurveToPolygonMesh(Curve* curve, int32_t reverse, int32_t deleteCurve);
Mesh3D* GetGidPolygonMesh(Graph* graph, EnumSym id, double arcRes, int32_t reverse,
                          int32_t deleteGraph);
Mesh3D* CurveToExtrusion(Curve* curve, double height, int32_t reverse, double value,
                         int32_t deleteCurve, int32_t flag1, int32_t flag2, int32_t mode);
Mesh3D* GraphToExtrusion(const Graph* node, double arcRes, double height, int32_t reverse,
                         double value, int32_t flag1, int32_t flag2, int32_t mode);
Mesh3D* GetGidExtrusion(Graph* graph, EnumSym id, double arcRes, double height, int32_t reverse,
                        double value, int32_t deleteGraph, int32_t flag1, int32_t flag2,
                        int32_t mode);

// New graph nodes with the id "ZR:gid(None)".
Graph* CurveToPxline(Curve* curve, int32_t deleteCurve);
Graph* CurveToPolygon(Curve* curve, int32_t deleteCurve);
Graph* CurveToGraphNode(Curve* curve, int32_t deleteCurve);

// 1 when a segment of A's placed outline crosses one of B's (an outline inside the other does
// not count).
int32_t GPathOutlinesCross(const Graph* a, PointValue posA, double rotA, const Graph* b,
                           PointValue posB, double rotB);
// 1 when graph B, placed at some point of A's outline with rotation rotB, is hit at the pick point.
int32_t GPathOutlineHitsGraph(const Graph* a, PointValue posA, double rotA, const Graph* b,
                              PointValue pick, double rotB);

// A closed four-corner subpath of the box face (x, y, z)-(x + w, y + d, z), scaled and projected.
void AddProjectedRect(Graph* path, double x, double y, double z, double width, double depth,
                      double scale, const ProjectionContext* context);

// Places the node with that id so that its bounds are centred on the point (snapper coordinates).
void CenterGraphNodeAt(Snapper* obj, PointValue point, EnumSym id);
// Gives the node (and a collection's descendants) the layer number and lists it in GraphLayers2.
void PutGidLayer(Snapper* obj, EnumSym id, int32_t layer);
