// Symbol registry: every symbol variable (property keys, snap names and groups, snap types,
// graph ids) is registered once under its qualified name "Package:kind(name)", so stored data
// can name symbols and be read back into the addresses of this run.
#pragma once

#include <cstdint>
#include <cstdio>

// A symbol's identity: the address of its symbol variable. Null is a valid identity
// ("ZR:snaptype(nil)" names it).
typedef const void* EnumSym;

// The symbol variables of the five kinds: statics whose address is all that counts. Each takes
// 16 bytes of its own: a table keyed by symbols picks its bucket by the address shifted right by
// 4 bits, so that symbols defined side by side would otherwise share one chain.
struct alignas(16) property {
    char cell;
};
struct alignas(16) gid {
    char cell;
};
struct alignas(16) zname {
    char cell;
};
struct alignas(16) zgroup {
    char cell;
};
struct alignas(16) snaptype {
    char cell;
};

void InitEnum();
void DeleteEnum();
// Counts the registries made: what is kept by symbol (the object writer's identities) belongs to
// the registry of its generation and is dropped when a new one starts.
int32_t EnumGeneration();

void Enum(EnumSym id, const char* name);

// Strict lookups report an unknown name or identity (once per run) and answer 0 or null.
EnumSym GetEnumSymbol(const char* name);
const char* GetEnumName(EnumSym id);

// Tolerant lookups stay silent. FindEnumSymbol falls back to the same kind and name under an
// ancestor package.
int32_t FindEnumSymbol(const char* name, EnumSym* out);
char* FindInheritedEnumName(const char* name);  // new text or null; caller frees (delete[])
const char* FindEnumName(EnumSym id);
const char* FindEnumNameOr(EnumSym id, const char* dflt);

// File output; standard output or error (or null) goes to the debug console.
void PrintEnum(EnumSym id, FILE* file);
void DocumentEnum(FILE* file);

// The package layer sits above the kernel: it tells the registry which packages exist and their
// parents. Without hooks no package is known, so nothing is inherited.
typedef int32_t (*EnumPkgExistsFn)(const char* pkgName);
typedef const char* (*EnumParentPkgFn)(const char* pkgName);  // null at the top
void SetEnumPackageHooks(EnumPkgExistsFn pkgExists, EnumParentPkgFn parentPkg);
