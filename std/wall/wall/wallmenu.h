// The context menus and double clicks of walls, round walls, windows and doors, and the opening
// of the wall package's two dialogs from them. The dialogs (the wall properties dialog and the
// coving and skirting dialog) register how they are built and shown; until one does, its menu
// entries are greyed and a double click opens nothing.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct pseq;

struct WallDialogs {
    void (*showProperties)();  // builds the dialog "StdCommonWallWall" when missing, shows it
    void (*showLists)();       // the same for the coving and skirting dialog
};
void SetWallDialogs(const WallDialogs& dialogs);

// Each shows its dialog and answers what the popup's registered callback answers; 0 when the
// dialog is not registered.
intptr_t OpenWallPropertiesFromMenu();
intptr_t OpenWallListsFromMenu();

// The getContextMenu slots: walls and round walls append a separator, "PropertiesMenuItem" and
// "ListsMenuItem"; openings a separator and "PropertiesLabel".
intptr_t GetWallContextMenu(Snapper* wall, pseq* items, PointValue p);
intptr_t GetOpeningContextMenu(Snapper* opening, pseq* items, PointValue p);
// The click2 slot of walls and round walls: nothing while the wall is dragged, else the
// properties dialog.
void WallClick2(Snapper* wall, PointValue p);
