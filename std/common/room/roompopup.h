// The Room dialog: the levels and description of the selected room (a room of any kind, or the
// room of a selected area label), main room or alternative and which number, the room quantity
// when the product package activates quantities, the number of levels in use and whether area
// room outlines are printed. It follows the selection while it is open. Group and Ungroup join
// the room to its members with connectors, and are offered only while the dialog holds no edit
// that is not applied yet. Widgets come from the layout script popup/room.res.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/basic/geom.h"

struct Snapper;
struct pseq;

// What OK and Apply store.
struct RoomDialogValues {
    std::string level[4];  // levels 1 to 3 and the description, as typed
    bool main = true;      // the room is the main room of its levels
    int32_t alt = 0;       // its alternative number when not
    int32_t quantity = 1;
    bool useQuantity = false;
    int32_t levels = 0;  // levels in use, 1 to 3; other values leave the preference
    bool printLines = false;
};

// Validates first: a refused alternative number (another room of the same levels has it, or it
// is negative) is told and nothing is stored, neither the room's values nor the preferences nor
// the printing of outlines. Otherwise stores everything in one undo step (the quantity only when
// quantities are active) and rebuilds every room; answers 1.
int32_t ApplyRoomValues(Snapper* room, const RoomDialogValues& values, bool quantityActive);
// The main package's RoomQuantityActivation.
int32_t IsRoomQuantityActive();

void ShowRoomDialog();
// Shows the dialog and fills it from the selected room.
void OpenRoomDialog();
// Shows the dialog on a room that is not selected (the loop just closed), until another object
// is chosen or the dialog closes.
void OpenRoomDialogOn(Snapper* room);
void UpdateRoomDialog();
// The level count chosen in the open dialog and not applied yet, else the preference.
int32_t GetDialogNrRoomLevels();

// The rooms' own entries: a double click and the context menu's "RoomPopupMenuItem" open the
// dialog through the package's dialog registry.
void OpenRoomDialogOf(Snapper* room, PointValue p);
intptr_t AppendRoomMenuItem(Snapper* room, pseq* items, PointValue p);
