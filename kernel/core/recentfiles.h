// Recent files: the drawing files last opened or saved, newest first, for the File menu, kept in
// the preferences ("ZR" "RecentFile1" .. "RecentFile12", "MaxRecentFiles") between runs.
#pragma once

#include <cstdint>

class CStr;

constexpr int kMaxRecentFilesLimit = 12;

// Puts the file first (an entry equal to it without regard to case goes) and answers the number
// of files in the list. With store set the list is written to the preferences and the file goes
// to the shell's recent documents. Autosave copies never enter.
int AddRecentFile(const CStr& path, int store);
// Reads the list from the preferences once per run (done by the first use of the list).
void LoadRecentFiles();
int GetRecentFileCount();
// Keeps the count within 0 to 12, stores it and answers it; the list is cut to it at the next
// addition.
int SetMaxRecentFiles(int count);
int GetMaxRecentFiles();
// Iteration, newest first: null without a list and after the last entry.
const char* GetFirstRecentFile();
const char* GetNextRecentFile();
// Forgets the list; the next use reads the preferences again.
void FreeRecentFiles();

// Autosave tells whether it is writing a copy just now (none registered: it is not).
typedef int32_t (*AutoSavingQueryFn)();
void SetRecentFilesAutoSavingQuery(AutoSavingQueryFn query);
// Where a stored file is announced to the shell (tests record it); null: ZrAddToRecentDocs.
typedef void (*RecentDocsSinkFn)(const char* path);
void SetRecentDocsSink(RecentDocsSinkFn sink);
