// Custom 2.5D boxes: a box of another object's size, drawn as three faces in the oblique 2.5D
// projection, that turns to the nearest 2.5D attach line of the products under the mouse and
// stands for its source in article lists. The box's class and its property object's class are
// here; making boxes, the menus and what a read drawing needs are in make.cpp. No shipped class
// offers 2.5D attach lines yet, so a box is placed freely until the product series come.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct ItemList;
struct pseq;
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

// Measuring a source: its 3D shape's bounds, the 3D state reset before and after. Tests put a
// recording stand-in for the 3D kernel in place (null: the 3D kernel's own).
struct Cust25DMeasureHooks {
    void (*reset)();
    intptr_t (*shape)(Snapper* source);  // 0 when the source has no 3D shape
    void (*bounds)(intptr_t shape, float* minimum, float* maximum);
    void (*destroy)(intptr_t shape);
};
void SetCust25DMeasureHooks(const Cust25DMeasureHooks* hooks);
Cust25DBox MeasureCust25DSource(Snapper* source);

// A new box for the source, not inserted: its hidden copy of the source (class, properties,
// surfaces) and its size, measured once per source. Null without a source or for a property
// object.
Snapper* NewCustom25DFrom(Snapper* source);
// Makes a box of the selected object the drawing window's new object, following the mouse, and
// remembers the source so that a new box follows each placement.
void MakeCustom25D();
// After a box is placed: the next box of the remembered source.
void ContinueCustom25DChain();
Snapper* GetCust25DInsertSource();
void ForgetCust25DInsertSource();
// Forgets the remembered and the measured source (a new drawing, a test).
void ForgetCust25DSources();

// The box's hidden copy of its source, and its property object (connected at its "center" attach
// point once dropped); null when it has none.
Snapper* GetCust25DHidden(const Snapper* box);
Snapper* GetCust25DPropObj(const Snapper* box);

// The context-menu entry for objects whose class allows a custom 2.5D copy.
void Cust25DContextMenuHook(Snapper* obj, pseq* items, PointValue p);
// The hidden copy made again from the class named on the box and the property object's
// properties; none without a connected property object.
void RebuildCust25DObj(Snapper* obj);
// The box's article lines: the hidden source's, with the property object's properties.
void ListCustom25DParts(Snapper* obj, Snapper* listed, ItemList* list);

// The after-load hook and the quit callback; the Edit menu's command (enabled when the selection
// allows a custom 2.5D copy).
void InstallCustom25DHooks();
void InstallCustom25DMenuCommand();
