// Reference tables: objects of a numbered group refer to one reference object, itself an object
// of the drawing, which carries the group's number. Tables are named by company and tab; a new
// reference takes the smallest number not in use, so freed numbers are reused. The drawing file
// stores the tables in its objects section; a load keeps the numbers, a paste renumbers or rejoins
// the reference objects still in the drawing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kernel/basic/hash.h"

struct Snapper;

// Number -> reference object, kept in ascending order of number.
struct RefTable {
    std::map<int32_t, Snapper*> entries;
    int32_t sizeHint = 4;
};
typedef std::map<std::string, std::map<std::string, RefTable>> RefRegistry;

void InitRefTabs();
void EnsureRefTab(const char* company, const char* tab, int32_t sizeHint);
RefTable* GetRefTab(const char* company, const char* tab);
const RefRegistry& GetRefTabs();
Snapper* GetRefObj(const char* company, const char* tab, int32_t number);
void PutRefTab(const char* company, const char* tab, int32_t number, Snapper* ref);
void RemoveRefTab(const char* company, const char* tab, int32_t number);
int32_t GenNextRef(const char* company, const char* tab);
void FreeRefTabs();
void FreeAllRefTabs();

void NewRef(const char* company, const char* tab, Snapper* obj, Snapper* ref, int32_t sizeHint);
void AddToRef(Snapper* obj, Snapper* ref);
void AddToRef0Set(Snapper* obj, Snapper* ref);
void RemoveRef(const char* company, const char* tab, Snapper* obj);
int32_t GetRefId(const Snapper* obj);
// The developer's trace of a reference object: who took and released it, with the count after
// each, kept in developer mode only. Printed to the console log when the object goes while still
// counted on, so that a random test's log names the road that lost a release.
void NoteRefEvent(const Snapper* ref, const Snapper* by, const char* what);
void PrintRefHistory(const Snapper* ref);
int32_t HasLiveRef(const Snapper* obj);

// Reading: number -> stored identity, then re-linked through the reader's identity map.
void LoadedRefTab(const char* company, const char* tab, int32_t sizeHint);
void PutLoadedRef(const char* company, const char* tab, int32_t number, int32_t stored);
int32_t HasLoadedRefTab(const char* company, const char* tab);
// resolve maps a stored identity to the object read for it (null when none). Answers 0 when a
// reference object was missing (the load is then to be aborted).
typedef Snapper* (*StoredObjResolver)(int32_t stored, void* data);
// sourceSerial names the group save of this run the file came from (0: none), through which the
// source reference objects still in the drawing are found.
int32_t RelinkLoadedRefs(StoredObjResolver resolve, void* data, int32_t refsIncluded, int32_t paste,
                         int32_t sourceSerial);
void FreeLoadedRefTabs();

// Saving a selection: counts per reference object, then the reference objects themselves.
void CountSavedRef(Snapper* obj, const HashSet* savedSet);
// Reference object -> number of saved objects that refer to it; null before the first count.
const IntHash* GetSavedRefCounts();
void SaveRefObjects(const HashSet* savedSet);
void ClearSavedRefCounts();

// Drops entries whose reference object nothing refers to; such objects are deleted.
void PurgeRefTabs();
