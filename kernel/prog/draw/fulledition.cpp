// The full edition (zrsys.exe, "Dravik System"): the same program as Dravik Design with no fixed
// user level, so that the control panel's user level decides (3 until the user chooses one).
// Linked only into that executable; Dravik Design keeps the build's level 22.
#include "kernel/basic/devmode.h"

[[maybe_unused]] static const bool gFullEdition = [] {
    SetFixedUserLevel(0);
    return true;
}();
