// The test classes Test1 and Test2, two small snappers that exercise text measuring and placing
// in graphs: Test1 draws the measured box of its turned text and a frame round it, Test2 a plain
// text. They are registered in the class registry; nothing else names them.
#pragma once

#include "kernel/basic/geom.h"

struct Snapper;

void InitTest1Class();
void InitTest2Class();

// The box "Just RText gM" covers at height 0.2 in Arial turned by the angle, from (0, 0), in
// drawing units of the current view.
RectValue MeasureTest1Text(double angle);
