// The named folders the file dialogs remember and the current drawing's name, kept among the
// preferences of "ZR".
#pragma once

// Named paths (preferences of ZR).
typedef const char* (*FileLocationFn)(const char* pkg, const char* name, const char* pref);
typedef void (*MarkFileLocationFn)(const char* pkg, const char* name);
// The file-location registry of the main window registers here; without it the preference
// text answers.
void SetFileLocationHooks(FileLocationFn get, MarkFileLocationFn markChanged);
const char* GetCurPath();
const char* GetEmfPath();
const char* GetVrmlPath();
const char* GetFavoritesPath();
const char* GetTexturePath();
const char* GetDbmsExportPath();
void PutCurPath(const char* path);
void PutEmfPath(const char* path);
void PutVrmlPath(const char* path);
void PutFavoritesPath(const char* path);
void PutTexturePath(const char* path);
const char* GetCurFileName();
void PutCurFileName(const char* name);
void ClearCurFileName();
