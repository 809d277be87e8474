// Small services of the shell and the system: the Windows locale of each of the program's
// languages (it labels text put on the clipboard), and shell links (".lnk" files) resolved to
// the path they point to. No Windows header.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// The locale id of a language name; 1024 (neutral) for a name the table does not know.
uint32_t ZrLanguageLocale(const char* language);

// 1 when COM is initialised for shell links (once; kept until ZrExitShellLink).
int ZrInitShellLink();
void ZrExitShellLink();
// 1 when the link file was resolved and its target written into out (size bytes); else 0 and
// out is empty. A link whose target moved is followed when the shell finds the new place.
int ZrResolveShellLink(ZrWidget owner, const char* linkPath, char* out, int size);
