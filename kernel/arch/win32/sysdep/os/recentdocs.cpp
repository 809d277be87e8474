// The shell's list of recent documents.
#include "kernel/arch/win32/sysdep/os/recentdocs.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <shlobj.h>

void ZrAddToRecentDocs(const char* path)
{
    if (!path || !*path) return;
    SHAddToRecentDocs(SHARD_PATHA, path);
}
