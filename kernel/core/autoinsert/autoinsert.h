// Automatic insertion: content classes and commands place snappers the way the mouse would.
// While one runs a nesting count is above 0 (IsAutoInsert), which snapping, redraw and selection
// read, and screen updates are held back until the outermost insertion ends. Also the
// drawing-compression setting read by the drawing-file writer.
//
// The full insertions drive what the mouse drives: the object becomes the drawing window's cursor
// object, the window hears the mouse enter at the target, and the base class's drop runs there.
// The drop lives in the class layer, which registers it (SetAutoInsertDrops).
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

// Inserts the snapper at the point (drawing coordinates) with the full drop, then runs its
// updateStateChange; answers what ResetAutoInsert answers.
int32_t AutoInsertObj(Snapper* obj, PointValue p);
// The same with the plain drop, which runs no drop hooks.
void AutoInsertObjPlain(Snapper* obj, PointValue p);
// Through the window's cursor object: the grab offset is 0 during the insertion, the stationary
// objects around it are snapped again, and a lonely object gets its updateStateChange. Answers
// the cursor kind popped at the end.
int32_t AutoInsertCursorObj(Snapper* obj, PointValue p);
// As AutoInsertCursorObj, but the cursor object is moved to the point first (its move slot) and
// the surroundings are not snapped again.
int32_t AutoInsertCursorObjAt(Snapper* obj, PointValue p);
// Inserts the snapper at the point so that only the given snap may connect, and only to the given
// attach; afterwards all its snaps snap again and it snaps to its surroundings within 0.005.
int32_t AutoInsertObjSnap(Snapper* obj, PointValue p, Snap* snap, Attach* attach);
// AutoInsertObjSnap of the snap's owner at the attach's place in drawing coordinates.
int32_t AutoInsertSnapAtAttach(Snap* snap, Attach* attach);

// The base class's drops, registered by the class layer. Unset, the full insertions place the
// object as the window's enter leaves it and drop nothing.
typedef void (*AutoInsertDropFn)(Snapper* obj, PointValue p);
void SetAutoInsertDrops(AutoInsertDropFn drop, AutoInsertDropFn plain);

int32_t GetCompress();
void SetCompress(int32_t flag);
// Registers IsAutoInsert with the object model.
void InitAutoInsert();
