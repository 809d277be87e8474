// Room clearing: the RoomClear marker, snapped onto an object, takes it and everything connected
// to it out of every room (they carry ZR:property(NoPos), the marker their set); disconnected,
// they find their rooms again, and a marker connected to nothing removes itself. Its text can be
// dragged away from its anchor like a text label.
#pragma once

struct Snapper;

void InitRoomClearClass();
// Re-marks the holder's connected group: new members are marked and lose their room, members
// that left are released and find the area room they lie in.
void UpdateNoPosGroup(Snapper* holder);
// The object cursor calls UpdateNoPosGroup for marked objects on every connection and
// disconnection; once per program.
void RegisterNoPosUpdates();
