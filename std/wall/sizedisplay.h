// The size display of the wall package's rectangular objects while they are stretched (cursor
// mode 3): their width and their depth, labelled by the resource texts the class names (a floor
// calls its width its length), on the wall stretch's tabs.
#pragma once

#include <cstdint>

struct Snapper;

// The display's fields; 0 (nothing made) unless the cursor stretches. A class that shows more
// adds its own fields after these.
int32_t BeginSizeDisplay(Snapper* obj, const char* widthKey, const char* depthKey);
// The width and depth written into a shown display, then more (the class's own fields) and the
// display repainted; 0 unless the cursor stretches.
int32_t ShowSizeDisplay(Snapper* obj, void (*more)(Snapper* obj) = nullptr);
