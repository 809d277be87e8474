// File locations: the named folders in which families of file dialogs open. Each has a default
// folder and a use-default tick set in the control panel; a ticked default is used until a
// dialog of the location has been used since start-up or the last new drawing, then the folder
// used last. The panel edits a copy so that Cancel loses nothing.
#pragma once

#include <cstdint>

struct strpseq;

struct FileLocation {
    int32_t useDefault;  // the user's tick
    int32_t used;        // a dialog of the location was used since registration or New
    char* path;          // the default folder
    char* name;          // e.g. "curpath"
    char* package;       // e.g. "ZR"
    char* label;         // shown in the control panel
};

// Ignored when package_name is registered already; the stored preferences override the folder
// and the tick passed in.
void PutFileLocation(const char* package, const char* label, const char* name,
                     const char* defaultFolder, int32_t useDefault);
// Absent preferences leave folder and tick as passed; folder is a buffer of folderSize bytes.
void LoadFileLocationPrefs(const char* package, const char* name, char* folder, int folderSize,
                           int32_t* useDefault);
// The folder a dialog of the location opens in: a ticked unused default, else the caller's last
// folder, else the personal documents folder. Borrowed, valid until the next call.
const char* GetFileLocation(const char* package, const char* name, const char* lastFolder);
void MarkFileLocationUsed(const char* package, const char* name);
void ResetFileLocationsUsed();

// The registry itself (null before the first registration).
strpseq* GetFileLocations();
void CopyFileLocations(strpseq* target);
void SortFileLocations(strpseq* locations);
FileLocation* GetFileLocationAt(const strpseq* locations, int index);
void ApplyFileLocations(const strpseq* locations);
void ApplyFileLocation(const FileLocation* copy);
// Stores both preferences of every record; pref.dat is written by the next preference save.
void SaveFileLocations(const strpseq* locations);
void FreeFileLocations(strpseq* locations);
void FreeAllFileLocations();

// The locations of the kernel and the standard package, as the package base class registers
// them through its user-paths slot.
void RegisterDefaultFileLocations();
