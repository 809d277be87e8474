// Named parameter sets: a named group of named, typed values, kept by the sketch render styles
// and the render setup's camera settings, created, copied and freed here.
#pragma once

#include <cstdint>

struct strpseq;

// Kinds 1 and 2: integers (handed to the renderer as two argument kinds); 3 a real; 4 a colour
// word (red in bits 0-7, green 8-15, blue 16-23).
struct ParamEntry {
    char* name;
    int32_t kind;
    void* value;  // an int32_t for kinds 1, 2 and 4, a double for kind 3
};

// The entries in order: pairs of the entry's name (a copy) and the entry (owned by the set);
// null until the first entry is added.
struct ParamSet {
    char* name;
    strpseq* entries;
};

ParamSet* NewParamSet(const char* name);
void FreeParamSet(ParamSet** set);
void FreeParamEntry(ParamEntry** entry);
ParamSet* CopyParamSet(const ParamSet* set);
ParamEntry* CopyParamEntry(const ParamEntry* entry);
ParamEntry* NewParamInt(const char* name, int32_t value);
ParamEntry* NewParamInt2(const char* name, int32_t value);
ParamEntry* NewParamReal(const char* name, double value);
ParamEntry* NewParamColor(const char* name, int32_t color);
