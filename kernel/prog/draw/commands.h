// The program's joins of the drawing UI's commands: the main menus' items, the drawing canvas's
// context menu and keys, and the routes of the file commands to the popups and pictures that sit
// above them. Called once at start-up, before the main window is built.
#pragma once

#include <cstdint>

struct Snapper;

void RegisterProgramCommands();

// The joins that do more than pass a call on.
// The object cursor's key of a main-menu command (copy 3, group 7, delete 8 and 127 ...).
void RunCursorMenuKey(int32_t key);
// The current window's objects entered into their grids again with new bounds, then redrawn.
void RegridAndRefresh();
// The current view's scale in the status bar's scale part.
void ShowScalePart();
void NotifyCurViewDrawingType();
// Autosave's open-copy dialog: the open dialog with the drawing preview and its file types.
int32_t ChooseAutoSaveCopy(char* path, int32_t* filterIndex, const char* initialFolder);
