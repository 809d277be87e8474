// Resource strings: the tree of resource-string packages, one string table per loaded language,
// the current and the "default" language, and the lookup GetRs with its fixed fall-back order:
// own package in the current language, own package in "default", then the same for the parent
// package and so on up to the root (empty name), and last the key text itself.
// Texts returned belong to their table and stay valid until that table changes.
#pragma once

#include <cstdint>

// One resource-string package.
struct RSPkg {
    RSPkg* parent;  // null for a root
    char* name;     // owned copy
};

enum {
    kRsLanguageSize = 100,  // the language buffer: at most 99 characters
    kRsKeyMax = 999,        // a composed key holds at most this many characters
};

// Loaded-file record of the resource files kept in load order.
struct RsLoadedFile {
    int32_t onDemand;  // 1: strings present only while another language is loaded
    int32_t flags;     // access bits given at registration; never interpreted here
};

void InitRs();
void PutRSPkg(const char* name, const char* parentName);
const char* GetRSPkgParent(const char* name);

const char* GetRs(const char* package, const char* key);
const char* GetRsKey(const char* composedKey);
double GetRsReal(const char* package, const char* key);
void PutRs(const char* composedKey, const char* language, char* ownedText);

const char* GetRsLanguage();
void SetRsLanguage(const char* language);
void LoadRsLanguage(const char* language);
void UnloadRsLanguage(const char* language);
void MinimizeRsLangStrings();
void ReloadRsStrings();
void FreeRsTables();
int32_t GetResFileFlags(const char* path);

// The package layer registers the step that lets a package of the given name load its resource
// files (its load-resources slot); GetRs runs it before every lookup. Unset: no step.
typedef void (*RsPkgLoadFn)(const char* package);
void SetRsPkgLoadHook(RsPkgLoadFn loadPackage);

// ---- For the resource-file loader and the translation tools ----

// Records a resource file (the first record of a path stays); 1 when it was added.
int32_t AddRsLoadedFile(const char* path, int32_t onDemand, int32_t flags);
int32_t CountRsLoadedFiles();
const char* GetRsLoadedFilePath(int32_t index);
const RsLoadedFile* GetRsLoadedFile(int32_t index);
// Removes a key with its text from one language's table; nothing when either is absent.
void RemoveRs(const char* composedKey, const char* language);
// The text of a key in one language's table only, or null.
const char* GetRsIn(const char* composedKey, const char* language);
// 1 when the language has a string table.
int32_t HasRsLanguageTable(const char* language);
// Number of keys in one language's table (0 when it has none).
int32_t CountRsStrings(const char* language);
