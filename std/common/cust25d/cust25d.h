// Custom 2.5D boxes: a box of another object's size, drawn as three faces in the oblique 2.5D
// projection, that turns to the nearest 2.5D attach line of the products under the mouse. This
// holds the box's class (graph, snap, attach point, reshape, the turn while it follows the
// mouse) and its property object's class; making one from the selection, the drop, the chain of
// insertions, loading and the menus come later.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snapper;
struct View;

// The box of a source's 3D bounds: from (min x, min y, 0) to (max x, max y, |max z - min z|);
// empty bounds (the minimum above the maximum) give the 0.1 x 0.1 x 0.8 box from (-0.2, -0.2, 0).
struct Cust25DBox {
    double x0, y0, z0, x1, y1, z1;
    double Width() const;
    double Depth() const;
    double Height() const;
};
Cust25DBox Cust25DBoxOfBounds(const double minimum[3], const double maximum[3]);

// An angle brought into [0, 2 pi); the "center" snap's angle for an attach line's angle.
double NormalizeCust25DAngle(double angle);
double Cust25DSnapAngle(double lineAngle);

// Where the box lies across its attach line: its local y from y0 to y0 + depth.
double Cust25DFirstY(double depth, int32_t alignment);

// The three faces (top, front, side) of the object's box; an empty graph without object.
Graph* BuildCustom25DGraph(Snapper* obj);

// The nearest 2.5D attach line offered by the objects of the view's grid in the 1 m square
// around the mouse: the attach, with the line's angle, the point and the alignment its owner
// gives. A line nearer by less than 1e-10 (squared) does not replace one found before. Null
// when there is none.
Attach* FindNearestCust25DLine(View* view, PointValue mouse, double* angle, PointValue* point,
                               int32_t* alignment);

void InitCustom25DClass();
void InitCust25DPropObjClass();
