// Automatic insertion: content classes and commands place snappers the way the mouse would.
// While one runs a nesting count is above 0 (IsAutoInsert), which snapping, redraw and selection
// read, and screen updates are held back until the outermost insertion ends. Also the
// drawing-compression setting read by the drawing-file writer.
//
// Not here yet: the insertions that go through the drawing window's cursor object and the drop of
// the base class (AutoInsertObj, AutoInsertCursorObj and their forms); they need the canvas
// windows and the base classes.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Snap;
struct Snapper;

int32_t IsAutoInsert();
void BeginAutoInsert();
// Answers 0 once screen updates run again, 1 while an outer block holds them.
int32_t ResetAutoInsert();
// Puts the snapper into the drawing window's view at the point and angle, without snapping or
// dropping, into the grid, and records it as inserted in the open undo step.
void AutoInsertAtPos(Snapper* obj, PointValue p, double rot);
// Inserts the snap's owner as AutoInsertAtPos does, turned so that the snap faces the point
// attach of another object and placed so that it lies on the attach, and connects the two there
// in the attach's zgroup.
void AutoInsertAtAttach(Snap* snap, Attach* attach);

int32_t GetCompress();
void SetCompress(int32_t flag);
// Registers IsAutoInsert with the object model.
void InitAutoInsert();
