// While held (the holds count), marking the drawing modified leaves the redo history: what the
// program places for a moment is no change of the user's.
#pragma once

void HoldRedoHistory();
void ReleaseRedoHistory();
