// The RGB colour selection dialog (popup "SurfaceSelectRGB" of "ZR"): a colour composed from its
// components, picked in the system's colour chooser or from the user's RGB colour database, and
// handed back (red, green, blue, category, name) to the dialog that opened it. Named colours are
// inserted into the database and deleted from it here. Openers pass "category", "name", "r", "g",
// "b" as call arguments, register their return function, open it and run its popup callback.
#pragma once

void OpenSurfaceSelectRGB();
void ReopenSurfaceSelectRGB(double x, double y, float width, float height);
