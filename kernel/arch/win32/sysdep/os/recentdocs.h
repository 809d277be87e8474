// The shell's list of recent documents (the Start menu's and Explorer's).
#pragma once

// Adds the file to the list; a null or empty path does nothing.
void ZrAddToRecentDocs(const char* path);
