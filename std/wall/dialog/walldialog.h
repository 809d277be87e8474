// The wall properties dialog ("Wall" of StdCommonWall, layout popup/wall.res): the size and
// height of a wall (grown or shrunk at the end it was picked at, the other end staying and its
// neighbours following), a round wall's depth and height, a window's and a door's heights, a
// door's angle, a pillar's height and the 3D type of all of these and floors. It follows the
// selection while open and is rebuilt at its place on a user-interface reload. The decisions
// are plain functions, tested without the dialog's windows.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"

struct Snapper;

enum WallDialogKind : int32_t {
    kWallDialogOther,
    kWallDialogWall,
    kWallDialogRoundWall,
    kWallDialogWindow,
    kWallDialogDoor,
    kWallDialogPillar,
    kWallDialogFloor,
};
WallDialogKind GetWallDialogKind(const Snapper* obj);

// The end of a wall a size change is made at, for the selected handle's name, and which of the
// width and depth fields it opens.
struct WallDialogAnchor {
    EnumSym snap;
    int32_t width;
    int32_t depth;
};
WallDialogAnchor GetWallDialogAnchor(EnumSym selectedSnapName);

// A field's value, or a text that did not read.
struct WallDialogField {
    double value;
    int32_t ok;
};
struct WallDialogInput {
    WallDialogField width, depth, height;       // wall and round wall
    WallDialogField startHeight, windowHeight;  // window
    WallDialogField doorHeight;                 // door
    WallDialogField pillarHeight;               // pillar
    const char* in3D;       // the checked item of the 3D type, or null: unchanged
    const char* doorAngle;  // the checked item of the door angle, or null: unchanged
    EnumSym anchor;         // from GetWallDialogAnchor at the fill
};
// Applies to the object as one undo step: 1 when it was updated; 0 when a field did not read
// (*error: its notice key; what came before stays), for a floor (its 3D type is still applied)
// and for another class.
int32_t ApplyWallDialogTo(Snapper* obj, const WallDialogInput& in, const char** error);

// Builds the dialog when missing and shows it (the walls' menus open it through SetWallDialogs).
void OpenWallDialog();
