// Icons read from files.
#include "kernel/arch/win32/sysdep/widget/iconfile.h"

#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/basic/file.h"

// Loads an icon from a file, its path expanded and made absolute first; the caller owns the handle
// and gives it back to ZrDestroyIcon.
HICON__* ZrLoadIconFile(const char* path, int size)
{
    if (!path) return nullptr;
    char expanded[260];
    ExpandPathVars(expanded, path);
    return static_cast<HICON>(
        LoadImageA(nullptr, MakeAbsolutePath(expanded), IMAGE_ICON, size, size, LR_LOADFROMFILE));
}

void ZrDestroyIcon(HICON__* icon)
{
    if (icon) DestroyIcon(icon);
}
