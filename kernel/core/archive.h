// The load, paste and save commands of the drawing UI: they run the drawing file's operations,
// turn result codes and the reader's counts into the user's messages and the status line, and
// keep whether something went wrong. Also the name of the file being loaded or pasted.
#pragma once

#include <cstdint>

// Reads the file's container before anything of the open drawing is touched; 0 after telling
// the user, with the file's name, why it cannot be opened.
int32_t CheckDrawingToOpen(const char* path);
// Loads the drawing and reports; 1 when the drawing now holds what the file gave (all of it, or
// what read of a damaged one), 0 when the load gave nothing.
int32_t OpenDrawingCommand(const char* path);
void ReportLoadResult();
// After an open or a paste: the one question of the drawing about its files on other computers,
// when one was named; agreed, they are read now.
void AskAndRereadNamedFiles();
// Pastes from the clipboard are told as such (the file they read is only the clipboard's).
void ReportPasteResult(int32_t fromClipboard = 0);
void SaveDrawingCommand(const char* path, int32_t backup, int32_t compress, int32_t archive,
                        int32_t remember);
void SetLoadFileName(const char* name);
const char* GetLoadFileName();
void FreeLoadFileName();
int32_t HadLoadProblem();
int32_t HadSaveProblem();
