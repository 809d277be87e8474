// What config.dat says about packages, kept for the whole run: the listed packages with their
// arguments, the named groups of package entries, and the name of the main product package.
#pragma once

#include <cstdint>

#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"

// One entry of a group: a package entry (kind 0) or a sub-menu entry (kind 1).
struct ConfigGroupEntry {
    char* resourcePkg;         // sub-menu entries: package of the title's resource text, else null
    char* name;                // package name, or the sub-menu title's resource key
    int kind;                  // 0 package entry, 1 sub-menu entry
    ConfigGroupEntry* parent;  // the sub-menu entry this hangs under, or null
};

enum {
    kConfigPackageEntry = 0,
    kConfigSubmenuEntry = 1
};

void PutMainPkgName(const char* name);
const char* GetMainPkgName();
// Only the name PutMainPkgName stored ("" when none): the product stores it once per run, so a
// caller that stores another one for a while puts this back afterwards.
const char* GetStoredMainPkgName();
// The toolbox model's main package name, asked when none was stored; registered by the toolbox.
typedef const char* (*MainPkgNameFn)();
void SetToolboxMainPkgNameSource(MainPkgNameFn source);

// The listed packages: made by the reader of config.dat (outer and inner size 4).
StrHash2* GetConfigPkgTable();
void SetConfigPkgTable(StrHash2* table);
HashTable* GetConfigPkgArgs(const char* package);
int32_t CountConfigPkgs();

void AddConfigGroup(const char* group);
ConfigGroupEntry* AddConfigGroupEntry(const char* resourcePkg, const char* group, const char* name,
                                      int kind, ConfigGroupEntry* parent);
pseq* GetConfigGroupEntries(const char* group);
strseq* GetConfigGroups();
const char* GetFirstConfigGroup();
// 1 when group equals the first group of config.dat (exact, case-sensitive), else 0.
int32_t IsConfigGroup(const char* group);
int32_t CountConfigGroups();
void DeleteConfigEntryList(pseq* entries);
// The reader's release at the end of the run: the package table, group names, lists and table.
void FreeConfigTables();
