// The 3D bodies of the series' plan objects, built from their own plan geometry: upright boxes in
// the object's frame (x along its width, y along its depth, heights above its base), each with a
// finish of the product, turned and placed as the plan places the object.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"
#include "kernel/t3d/material3d.h"

struct Snapper;

struct Q5Box {
    double x0, y0, h0;   // the lower corner: plan x, y and height above the object's base
    double x1, y1, h1;   // the upper corner
    const char* finish;  // a material state of DravikMain, or null for the renderer's default
};

// Renders below this quality (hidden lines and drafts) draw shapes only: no finishes are built.
constexpr int32_t kQ5FinishQuality = 2;

// The boxes as one group of meshes at the object's place, turn and elevation (its z); 0 for
// none. Boxes with no extent along two of their axes are left out.
Obj3D Q5BoxesBody3D(const Snapper* obj, const std::vector<Q5Box>& boxes, int32_t quality);
// The same meshes in the object's own frame, added to parts, for a body that is placed whole.
void Q5AppendBoxes3D(std::vector<Obj3D>* parts, const std::vector<Q5Box>& boxes, int32_t quality);
// The finish of a catalogue colour name: the glasses, black foil, a light veneer for the woods
// and the clear lacquer.
const char* Q5FinishOfColour(const char* colour);

// Feet and castors: under each gable foot given (plan points of the gable's centre line, front
// and back), one small body of that kind, as high as the kind lifts the section; none for no
// wheels or a kind without a lift.
void Q5AddWheelBoxes(std::vector<Q5Box>* boxes, int32_t kind, const std::vector<PointValue>& feet);

// A gable's frame: two posts at the ends of its depth and rungs between them, up its height.
constexpr double kQ5GablePost = 0.021, kQ5GableRung = 0.006;
constexpr double kQ5FirstRung = 0.0385, kQ5RungStep = 0.183;
// The frame of a gable standing on the plan rectangle x0..x1, y0..y1 (its depth along the
// longer side, its thickness the shorter), from height h0 up by h: posts as thick as the gable
// at both ends, rungs in the middle of its thickness. The camera preview and every render see
// through it to what lies behind.
void Q5AddGableFrame(std::vector<Q5Box>* boxes, double x0, double y0, double x1, double y1,
                     double h0, double h, const char* finish);
