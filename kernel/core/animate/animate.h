// Dragging: while a snapper is dragged, inserted with the mouse or stretched by a snap handle, it
// is shown by a drag shape drawn in exclusive-or mode (drawing it again removes it), with a
// rectangle around its connected set when it has neighbours. Moves change only its position and
// rotation; at the end its class hears the total move. One drag at a time. Snapping during the
// drag records the snap and attach that match, which the class slots read back.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct SnapperClass;
struct Snap;
struct Attach;
struct ViewLink;
struct Graph;

// Whether the object was dropped into its drawing, not only dragged in: the class layer keeps
// that state and registers its answer (class/classinit.cpp). Unset: no object is dropped.
void SetDropStateSource(int32_t (*isDropped)(const Snapper* obj));
int32_t IsDroppedObj(const Snapper* obj);

void BeginAnimation(Snapper* obj, PointValue offset, double rot);
void BeginAnimationConnected(Snapper* obj, PointValue offset, double rot);
void BeginAnimationConnected_1(Snapper* obj, PointValue offset, double rot);
void BeginAnimation_1(Snapper* obj, PointValue offset, double rot);
// An object being inserted: put into the drawing view at p and rot, then dragged.
void BeginInsertAnimation(Snapper* obj, PointValue p, double viewRot, PointValue offset,
                          double rot);
void BeginAnimationAt(Snapper* obj, PointValue offset, double rot, void* stretch);
int32_t EndAnimation(Snapper* obj);
void EndAnimationOn(Snapper* obj, void* stretch);
void EndAnyAnimation();
void CancelInsertAnimation(Snapper* obj);

Snapper* AnimatePosRot(Snapper* obj, PointValue point, double angle);
Snapper* AnimatePos(Snapper* obj, PointValue point);
void AnimateRot(Snapper* obj, double angle);
void AnimatePosRotOffset(Snapper* obj, PointValue point, double angle);
void MoveAnimated(Snapper* obj, PointValue position, double angle);
void AnimateReshaped(Snapper* obj);
Graph* ReloadAnimateShape(Snapper* obj);

void ShowDragShapes();
void ShowDragShape(Snapper* obj);
ViewLink* HideDragShape(Snapper* obj);
int32_t IsAnimating(const Snapper* obj);
int32_t IsDragShapeShown();
ViewLink* GetAnimation();
void PutAnimateOffset(PointValue offset);
PointValue GetAnimateOffset();
PointValue GetAnimStartPos();
double GetAnimStartRot();
double GetObjBaseRot(const Snapper* obj);
// Whether the drag shapes are on the screen now.
int32_t AreDragShapesDrawn();

int32_t PutAnimateSnapAttach(Snap* snap, Attach* attach);
Snap* GetAnimateSnap();
Attach* GetAnimateAttach();
// What the latest refused snap of the drag found missing, as a resource key of the dragged
// object's package, when its class can tell; every drag step starts without one.
void PutAnimateNeed(const char* needsKey);
const char* GetAnimateNeed();
Snap* SaveAnimateSnap();
void ForgetAnimation(Snapper* obj);
void ForgetAnimateMatch(Snapper* obj);

// The object being dragged in is replaced by a new object of another class that takes over the
// drag, snapped with the snap of the old one's name (else any that fits) on the attach at the
// candidate point and angle, and recorded as the drag's match. Null, with nothing changed, while a
// replacement is under way or when old is not the dragged object; else the new object, also when
// it found no place on the attach ("changed obj did not snap"): the old one is gone either way.
// An old object joined to others is not replaced: its dontSnap slot runs and the answer is null.
// A placed object being moved is recorded deleted, and the new one inserted, in the open undo
// step, so that the move's undo brings the old one back where it stood.
Snapper* ReplaceAnimated(Snapper* old, PointValue point, PointValue candPoint, double candAngle,
                         Snap* snap, Attach* attach, SnapperClass* klass);
// The same, for point and line attaches, whose angle the placement finds by itself.
inline Snapper* ReplaceDraggedObject(Snapper* old, PointValue point, PointValue candPoint,
                                     Snap* snap, Attach* attach, SnapperClass* klass)
{
    return ReplaceAnimated(old, point, candPoint, 0, snap, attach, klass);
}

void TurnAboutCenter(Snapper* obj, double angle);
void FreeDragShapes();
