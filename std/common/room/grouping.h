// Grouping a room with its members: the Room dialog's Group draws a connector (the 2D drawing
// package's Connector, marked RoomConnected) from the room's connect point to the nearest drawing
// attach of every connected group of its members, so that the groups move with the room; Ungroup
// takes the connectors at the room's connect point off the room again.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Attach;

// The fully alive, non-edge member of the object's group whose drawing attach (snap type Draw,
// or one that takes any type) lies nearest to p; the first found wins a tie. Null when none has
// one; distance gets the distance.
Attach* FindNearestDrawAttach(Snapper* obj, PointValue p, double* distance);
// A connector from the room's connect point to the attach, joined at both ends; null when the
// drawing package's Connector class is missing.
Snapper* AddRoomConnector(Snapper* room, Attach* attach);
// One connector to every connected group of the room's members that is not yet joined to it.
void GroupRoomComponents(Snapper* room);
void UngroupRoomComponents(Snapper* room);
// A room (or an area room's label) with something connected at its connect point.
int32_t IsRoomGrouped(Snapper* obj);
