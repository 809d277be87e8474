// "InfoControl", the strip of icon buttons across the top of the main window: file, print,
// clipboard, undo, selection, zoom, picture and measuring commands. The buttons shown depend on
// the user level at build time; after every command the clipboard, grouping and undo buttons are
// greyed or enabled again.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// Creates the buttons and their layout in the strip, registered under "ZR" "Main".
void BuildInfoControlButtons(ZrWidget infoControl);
// The mark is set through MarkInfoControlDirty (the update step's).
int32_t IsInfoControlDirty();
// Lays the strip out and greys or enables its buttons when marked; 0 when nothing was due.
int32_t RefreshInfoControl();

// How many entries (buttons and separators) the strip holds and the name of entry i ("" for a
// separator); whether entry i is shown.
int32_t CountInfoControlEntries();
const char* GetInfoControlEntryName(int32_t index);
int32_t IsInfoControlEntryVisible(int32_t index);

// The zoom buttons' next scale n of 1:n.
double ZoomInScale(double n);
double ZoomOutScale(double n);
void ZoomIn();
void ZoomOut();
