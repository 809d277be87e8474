// The room record shared by the three kinds of room (the marker Room, the area rooms RectRoom and
// PolyRoom): levels, description, alternative number and quantity on the room's own properties,
// membership through the objects' Room and the rooms' RoomSet, the automatic numbering, the
// alternative numbers, and the group operations that give a room to a connected group or take it
// away. The marker class itself and its dialogs come later; this is what every kind relies on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"

struct Snapper;

// ---- Kinds ----
// An instance of the standard package's class of that name (its class or an ancestor).
bool IsStdInstanceOf(const Snapper* obj, const char* className);
// Fully alive instances of Room, RectRoom or PolyRoom.
int32_t IsAnyRoom(const Snapper* obj);
int32_t IsAreaRoom(const Snapper* obj);
int32_t IsRoomMarker(const Snapper* obj);

// ---- The record ----
// The preference NrRoomLevels: 1 when it is 0 or absent.
int32_t GetNrRoomLevels();
int32_t GetShowRoomLinesInPrintout();
// A level value or the description; "" when absent.
const char* GetRoomLevel(const Snapper* room, int32_t level);  // level 1 to 3, 4: RoomName
int32_t GetRoomAltNr(const Snapper* room);
Snapper* GetObjRoom(const Snapper* obj);
HashSet* GetRoomSet(const Snapper* room);

// 1 unless the object, or the room it belongs to, is an alternative room: an article list lists
// an object only then.
int32_t IsInMainRoom(Snapper* obj);
// What an object's room counts in article lists: 0 for no living room, the room's RoomQuantity
// when UseRoomQuantity is set on it or its class, else 1.
int32_t GetRoomQuantity(Snapper* room);
// The grouping key of lists: levels 1, 2 (as many as are in use), 3 and the alternative number,
// joined by underscores; at most 799 characters.
std::string GetRoomKey(Snapper* room);
// The room's text by the levels in use: the levels, the number and description, and the
// alternative number on its own line; always terminated, empty for no living room.
void GetRoomText(Snapper* room, char* buffer, size_t size);
int32_t IsBlankText(const char* text);

// Same levels as the three texts (see SameRoomLevelTexts).
int32_t SameRoomLevels(const Snapper* room, const char* t1, const char* t2, const char* t3);

// ---- Numbering ----
// On a room's first drop: the levels and description of the nearest room, then, with automatic
// numbering on and headers shown, the smallest level-3 number no room of the window uses.
void InitRoomNumbers(Snapper* room);
// The alternative number the room (or, given none, a new room of the levels) would take.
int32_t GetNextAltNrFor(Snapper* room, const char* t1, const char* t2, const char* t3);
int32_t GetNextAltNr(Snapper* room);
// Checks the alternative number alt for the room with the levels t1 to t3 against the other
// rooms of the window without changing anything: alt, or -1 for a negative number or another
// room that already is that alternative.
int32_t FindAltNrCollision(Snapper* room, const char* t1, const char* t2, const char* t3,
                           int32_t alt);
// The check that applies: refused numbers are told ("AltNrCollision", "AltNrNegative") and give
// -1; a room that becomes main turns the other main rooms of its levels into alternatives, each
// told with "ChangeMainAltTo". Answers alt otherwise.
int32_t CheckAltNrs(Snapper* room, const char* t1, const char* t2, const char* t3, int32_t alt);

// ---- Membership ----
void AddRoomMember(Snapper* room, Snapper* obj);
void RemoveRoomMember(Snapper* obj, Snapper* room);
// Counts every change of any room's members, for answers kept about them.
uint64_t GetRoomMembershipChanges();
// The release hook of ZR:property(Room): the undo step keeps the old room, the set loses the
// object.
void ReleaseRoomProp(Snapper* obj, Snapper* oldRoom);
void SetObjRoom(Snapper* obj, Snapper* room);
void ClearObjRoom(Snapper* obj);
// A marker takes the object's whole connected group; an area room the members without a room
// that lie in it. The group's members are handed back when asked for.
void SetGroupRoom(Snapper* room, Snapper* obj, std::vector<Snapper*>* group = nullptr);
void ClearGroupRoomEx(Snapper* obj, int32_t followMultiSelect);
void ClearGroupRoom(Snapper* obj);
// After a drop, move, disconnection or copy: the area room the object lies in.
void FindObjectRoom(Snapper* obj);

// The notices of the room module go through this (tests put their own in place; null: the
// program's notice box). Answers the label of the pressed button.
typedef const char* (*RoomNoticeFn)(const char* text);
void SetRoomNoticeFunction(RoomNoticeFn fn);
const char* RoomNotice(const char* text);

// Joins the room module to the kernel: the basic class's room hooks, the release hooks of Room
// and NoPos, the article lists' main-room test. Once per program.
void RegisterRoomModule();
// The room module's tables go (the quit callback).
void FreeRoomModule();

// The rooms of every kind in the drawing window, in the window's order.
std::vector<Snapper*> GetWindowRooms();
// The members of a set, in set order (bucket by bucket, each chain from its head).
std::vector<Snapper*> GetSetMembers(const HashSet* set);
