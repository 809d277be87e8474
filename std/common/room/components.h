// The components of area rooms: an object belongs to a RectRoom or PolyRoom when the centre of
// its bound box lies inside the room's outline. The search that finds and sets them after every
// change of place or shape (with a time limit while a drag is in progress), the highlighting of
// a room with its members and label, the area-room cache and the room's label lookups.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"

struct Snapper;
struct Curve;

int32_t IsAreaRoomTextField(const Snapper* obj);
// The room of an area room's label; null for anything else.
Snapper* GetTextFieldRoom(const Snapper* obj);
// The selected object when it is a room (or none is selected), the room of a selected label.
Snapper* GetSelectedRoom();

// The room's outline in drawing coordinates: its GPath node flattened (arc step 0.1), moved by
// its position and rotation; null without one. The caller deletes it.
Curve* MakeRoomOutline(Snapper* room);
int32_t IsInAreaRoom(Snapper* obj, Snapper* room);
int32_t IsGroupInAreaRoom(Snapper* obj, Snapper* room);
// An object with a connection to a room's connector (RoomConnected): grouped to its room.
int32_t HasRoomConnector(const Snapper* obj);

// The search of an area room's components. Without a drag in progress it visits every member
// and candidate; with one it stops once more than 100 ms of the clock (GetTimeMs) have passed.
void StdCommonRoomFindAndSetRoomComponents(Snapper* room);
constexpr double kRoomSearchLimitMs = 100;
// Whether a drag counts as in progress for the time limit; the kernel's current animation
// unless a test says otherwise (null: the kernel's).
void SetRoomSearchDragTest(int32_t (*dragging)());
// After a drop, drag release or disconnection: FindObjectRoom of the object.
void RoomAfterMoveHook(Snapper* obj, PointValue p);

// The room, its label and its members get their highlight slot. A room whose label died gets a
// new one.
void HighlightRoom(Snapper* room, int32_t on);
void HighlightObjectRoom(Snapper* obj);
void UnhighlightObjectRoom(Snapper* obj);

// Every room of the drawing window shown anew (labels and markers).
void RebuildAnyRoom(Snapper* room);

// The area rooms of the drawing window, built from the window on first use.
HashSet* GetAreaRoomCache();
void AddAreaRoomToCache(Snapper* room);
void RemoveAreaRoomFromCache(Snapper* room);
void ResetAreaRoomCache();
