// The drawing canvas's pop-up menu: with a selection the edit and arrange commands followed by the
// object's own entries and those of the registered hooks; without one undo and redo, zoom, paste
// and, for one installation group, the camera entry. The entries and the canvas's control keys run
// the main menus' command handlers, so that both do the same thing.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/geom.h"

struct CanvasWindow;
struct Snapper;
struct pseq;

// The main menus' handlers and the arranging, camera and rendering services above the class
// layer, registered by their owners. An unset command leaves its entry or key without effect; an
// unset question answers 0 (the entry is greyed).
struct DrawingCommands {
    ZrMenuEntryCB cut, copy, copyToFile, deleteObj, crop, group, unGroup, alignDistribute,
        alignReplicate;
    ZrMenuEntryCB undo, redo, newDrawing, open, print, save, paste;
    ZrMenuEntryCB pasteAgain, pasteFromFileAgain, pasteRefCopyAgain;
    ZrMenuEntryCB zoomExtents, zoomRectFromContextMenu;
    int32_t (*canGroup)();
    int32_t (*canUnGroup)();
    int32_t (*canDistribute)();
    int32_t (*canReplicate)();
    int32_t (*canZoomRect)();
    int32_t (*prepareCameraDevelop)();
    void (*renderCameraPicture)();
    void (*finishCameraDevelop)();
};
void SetDrawingCommands(const DrawingCommands* commands);  // null: none
const DrawingCommands& GetDrawingCommands();

// Hooks that append entries (ZrMenuItem records) for the selected object, in registration order.
typedef void (*SelectionMenuHook)(Snapper* obj, pseq* items, PointValue p);
void PutSelectionMenuHook(SelectionMenuHook hook);
void RunSelectionMenuHooks(Snapper* obj, pseq* items, PointValue p);
void FreeDrawingWindowHooks();

void CameraDevelopCommand();
void SelectRectCommand();

// The contextMenu slot of the drawing window class: fills the shared menu and tracks it.
intptr_t DrawingContextMenu(CanvasWindow* w, int32_t flag, PointValue sp);
// Fills the shared context menu as a user of the given level sees it for the window at the client
// point; answers the menu, or null when nothing is to be shown.
ZrWidget FillDrawingContextMenu(CanvasWindow* w, PointValue sp, int32_t userLevel);
