// Unique temporary files and the one-step replacement of a file.
#pragma once

#include <cstdint>

// The first letters of the program's temporary file names.
#define TEMP_FILE_PREFIX "~VL"

// Temporary files (buffers of at least 260 characters). When the system's temporary folder is
// unusable, the names go to <user data folder>/temp/; the folder module registers its answer.
void ZrSetUserDataDirFunction(const char* (*userDataDir)());
char* ZrMakeTempFile(char* buffer);
char* ZrTempFileName(char* buffer);
int ZrFileExistsQuiet(const char* path);
// Moves from over to in one step, replacing an existing to: the old file stays when it fails.
// The new file is flushed to the disk first. A brief hold of either file by another program is
// waited out (up to 3 s); on failure GetLastError() tells why (a sharing violation: in use).
int ZrReplaceFile(const char* from, const char* to);
// The same for a copy that can be made again from its source (a compiled resource copy): not
// flushed first, as a copy lost to a power cut is only made again.
int ZrReplaceCopyFile(const char* from, const char* to);
// 1 while a process (this one or another) holds the file open, so that it cannot be opened
// alone: a writer is still at work on it.
int ZrIsFileInUse(const char* path);
// Waits that many milliseconds before a file operation is tried again.
void ZrPause(int32_t milliseconds);
