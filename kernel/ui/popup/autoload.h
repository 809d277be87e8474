// The batch load popup "AutoLoad": a developer chooses a folder of drawings and the checks to run
// on each (save and reload, 3D, parts); the popup shows how many drawings the folder holds and
// starts the batch load.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// The batch load itself (folder, sub-folders, save and reload, 3D, parts); tests put their own
// in place, null gives back the real one.
typedef void (*BatchAutoLoadFn)(const char* folder, int32_t subfolders, int32_t saveReload,
                                int32_t render3D, int32_t parts);
void SetBatchAutoLoadRunner(BatchAutoLoadFn run);

void ShowAutoLoadPopup();
void ReopenAutoLoadPopup(double x, double y, float width, float height);
void StartAutoLoadRun();
// Counts the drawings of a valid folder into the message and enables Apply; otherwise hides the
// message and disables Apply.
void UpdateAutoLoadCount();
// Not empty, and not beginning with a blank, "/", "\" or "." (no relative or network paths).
int32_t IsPlainFolderText(const char* text);
// The resource text with one integer put in place of its "%d"; a text with any other
// conversion is not used as a format: the default language's text is, else "%d" alone.
void FormatDrawingCount(char* out, int size, const char* pattern, int32_t count);
