// The "New room" dialog: a room's name, size, ceiling height, floor, walls and notes, built from
// its layout scripts. OK hands the values to the opener as named arguments: "name", "notes",
// "floor", "walls" (texts), "width", "depth" (reals, metres) and "height" (int, millimetres).
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/rswidget/popup.h"

// Builds the dialog (loading its resource file when its scripts are not there yet) and shows it;
// a "name" argument, when given, is the name field's first text. Answers the popup.
ZrWidget OpenRoomSetup(ZrWidget parent, PopupReturnFn returnFn, PopupCallArgs* args);
