// Icons read from .ico files (path variables expanded), for image lists and buttons.
#pragma once

struct HICON__;

// Null when the file is missing or not an icon.
HICON__* ZrLoadIconFile(const char* path, int size);
void ZrDestroyIcon(HICON__* icon);
