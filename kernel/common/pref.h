// Preferences: small named texts by package, kept in one table and stored in pref.dat in the
// user's data folder. Record: package 0x01 name 0x01 value 0x01 CR LF, written and read in
// binary, so values keep their own line ends.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kernel/basic/hash.h"

const char* GetPrefSTR(const char* pkg, const char* name);  // never null
int GetPrefINT(const char* pkg, const char* name);
double GetPrefREAL(const char* pkg, const char* name);
// A text holding the byte 0x01 cannot be stored in pref.dat: it is reported and refused (0).
int PutPrefSTR(const char* pkg, const char* name, const char* text);
void PutPrefINT(const char* pkg, const char* name, int value);
void PutPrefREAL(const char* pkg, const char* name, double value);
int HasPref(const char* pkg, const char* name);
void RemovePref(const char* pkg, const char* name);
typedef int (*PrefPredicate)(const char* pkg, const char* name, const char* value);
void RemovePrefPattern(const char* pkg, PrefPredicate predicate, int freeValues);

// Written to a temporary file beside pref.dat and renamed over it: a failed save keeps the old
// file.
int SavePrefs();
// How often the preferences were saved since the program started: a dialog that should write
// pref.dat once per apply can be checked by it.
int32_t GetPrefSaveCount();
// The preference "UserLevel" (3 when unset); SetUserLevel saves it and answers 1 when it changed.
int32_t GetUserLevelPref();
int32_t SetUserLevel(int32_t level);
int LoadPrefs(int quiet);  // 1 when start-up may go on, 0 when it should call again
void FreePrefs();
int ReadPrefField(FILE* file, char** buffer, int* size);
int RemovePrefFile(const char* path);
