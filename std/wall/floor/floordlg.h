// The floor dialog ("Floor" of StdCommonWall, layout popup/floor.res): a side of the selected
// floor in millimetres, its opposite edge kept, and the texture picture's path and scale. The
// decisions are plain functions so that they are tested without the dialog's windows.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/basic/enum.h"

struct Snapper;
struct PopupCallArgs;

// Which field the dialog edits for the selected handle's name, and the floor's handle that the
// change is made at (null: neither field).
struct FloorEditSide {
    EnumSym snap;
    int32_t width;
    int32_t depth;
};
FloorEditSide GetFloorEditSide(EnumSym selectedSnapName);

// What the dialog shows for the floor: its sizes in millimetres, and the texture path and scale
// its caller hands (txtspc, scale) or, without them, the floor's own; a floor without a scale
// shows 1.
struct FloorDialogTexts {
    std::string width;
    std::string depth;
    std::string path;
    std::string scale;
};
FloorDialogTexts GetFloorDialogTexts(const Snapper* floor, const PopupCallArgs* args);

// What OK applies: the fields' texts and the handle remembered at the fill.
struct FloorDialogInput {
    const char* width;  // millimetres
    const char* depth;
    const char* scale;
    const char* path;
    EnumSym side;
};
// Applies the sizes (within the class limits, the edge opposite the side kept, one undo step)
// and then the texture settings. Null when everything was applied, else the error key of the
// first field that does not read; what came before it stays applied.
const char* ApplyFloorDialog(Snapper* floor, const FloorDialogInput& in);

// The texture folder the path makes the preference, or "" when it makes none: only a path
// whose folder exists.
const char* GetFloorTextureFolder(const char* path, char* folder);

void OpenFloorDialog();
