// Trimmed sequences: 2D curves normalised into a primitive's parameter square, gathered in a
// trim set and handed to the renderer as linear trimming loops (holes and outlines in a wall's
// face, for example).
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/t3d/material3d.h"

struct Curve;
struct Graph;
struct Snapper;
struct fseq;
struct pseq;
struct seq;

struct TrimSet3D {
    int32_t count;  // loops
    seq* counts;    // points per loop
    fseq* coords;   // u, v of every point, loop after loop
};

TrimSet3D* NewTrimSet3D(int32_t capacity);
void FreeTrimSet3D(TrimSet3D* set);
void AddTrimCurve3D(TrimSet3D* set, Curve* curve, double offsetU, double offsetV, double angle,
                    int32_t reverse, int32_t freeCurve, int32_t keepOpen, double width,
                    double height, int32_t swap);
// A missing id is reported and adds no loop; with deleteGraph the graph goes in every case.
void AddTrimGraph3D(TrimSet3D* set, Graph* graph, EnumSym id, double offsetU, double offsetV,
                    double angle, int32_t reverse, int32_t deleteGraph, int32_t keepOpen,
                    double width, double height, int32_t swap, double arcRes);
void ApplyTrimSet3D(Obj3D primitive, const TrimSet3D* set);
// A snapper class's trimPlane3D method (slot 180), asked of every snapper while the floor and
// roof planes of a rendered scene are built: adds the snapper's cut-out of the plane at level
// (in the drawing's z sense) to the set, as seen from the plane (position, the plane's two
// extents), or nothing.
typedef void (*TrimPlane3DMethod)(Snapper* obj, PointValue position, double level, double extentA,
                                  double extentB, TrimSet3D* cutOuts);
// curves: a sequence of Curve records; with clamp the points go into the unit square first and
// curves that collapse leave the sequence (not freed).
void TrimPrimWithCurves3D(Obj3D primitive, pseq* curves, int32_t clamp);
