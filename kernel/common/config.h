// The reader of config.dat, the installation's start-up configuration: configured package names
// (with their words) and the groups from which start-up picks packages and the main window builds
// its toolbox menu. The tables it fills are the installation package tables (cfgtables.h).
// Read once, early in start-up; without the file the program cannot run.
#pragma once

#include <cstdint>
#include <cstdio>

void LoadConfig(const char* fileName);  // returns only when a file was read; else exit status 1
// The program's end when no file was found; the shutdown layer registers it. Unset: exit(1).
typedef void (*ConfigExitFn)(int32_t status);
void SetConfigExitHook(ConfigExitFn quit);
int ReadConfigAt(const char* path);  // 1 when the file opened and was read
void ParseConfig(FILE* file);
void ParseConfigArgs(FILE* file);
void ParseConfigPkgs(FILE* file);
void ParseConfigGroups(FILE* file);
void AddConfigEntry(const char* name, const char* word);
void FreeConfig();
