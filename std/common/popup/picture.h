// The Picture and Mirror dialogs: twins built in code (no layout script) that set the size, base
// height and frame of the selected picture (mirror), its group, its room or every one in the
// drawing, in one undo step. While shown they follow the selection.
#pragma once

#include <cstdint>

struct Snapper;

// Builds the dialog when needed and shows it.
void ShowPictureDialog();
void ShowMirrorDialog();

// What the per-object apply does with a field's value: a value of at most 1e-10 is refused (the
// field's notice, the property kept, the other fields still applied; each notice is told once
// per OK or Apply, however many objects the area holds); a width of a class with width limits is
// brought within them.
bool IsPictureFieldValueAccepted(double value);
