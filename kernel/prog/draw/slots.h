// The program's joins of the kernel's remaining upward slots to the modules that serve them: the
// notices' title, the toolbox texts' font, the stale price after a table save, presses on the
// toolbox's choices and their package, external files of a drawing being read, the toolbox's
// auto-hide after each event, the part of the canvas under the toolbox, the view an undo gives
// back, and the size display of a stretch.
#pragma once

struct View;

void RegisterSlotJoins();

// After an undo or redo gave the view a recorded zoom: the scale listeners and the status bar's
// scale part hear of it.
void AnnounceRestoredView(View* view);
// The class name of an external file's owner (a placed object).
const char* ExternalFileOwnerClass(void* owner);
