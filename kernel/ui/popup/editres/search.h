// The resource editor's Search dialog ("Search"): the text to find in the column where the
// sheet's context menu was opened, the direction, this file or all, and whether the text starts
// with it or contains it. Also the three option groups the Replace dialog shares.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

void OpenSearchDialog();

// The options as the engine takes them.
struct SearchOptions {
    int32_t down;
    int32_t fromBeginning;
    int32_t allFiles;
};
// The three titled containers of exclusive groups ("<prefix>DirectionCHB", "<prefix>InFileCHB",
// "<prefix>StringCHB") side by side from (x, y) in the popup's control; the right edge of the
// last.
int BuildSearchOptions(const char* popup, const char* prefix, ZrWidget control, int x, int y);
SearchOptions ReadSearchOptions(const char* popup, const char* prefix);
