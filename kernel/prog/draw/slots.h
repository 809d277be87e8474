// The program's joins of the kernel's remaining upward slots to the modules that serve them: the
// notices' title, the toolbox texts' font, the stale price after a table save, presses on the
// toolbox's choices and their package, external files of a drawing being read, the toolbox's
// auto-hide after each event, the part of the canvas under the toolbox, the view an undo gives
// back, and a stretch's size display, its stretch-snap mark and its end.
#pragma once

struct View;

void RegisterSlotJoins();
// The stretch classes' joins alone: the size display, the stretch-snap mark and the neighbours
// moved by the size change (RegisterSlotJoins makes them too).
void RegisterStretchJoins();

// After an undo or redo gave the view a recorded zoom: the scale listeners and the status bar's
// scale part hear of it.
void AnnounceRestoredView(View* view);
// The class name of an external file's owner (a placed object).
const char* ExternalFileOwnerClass(void* owner);
