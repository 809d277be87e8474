// The run-time table databases of the packages: per package a set of named tables, each with a
// schema of typed attributes and tuples found by key. Lookups name the asking package and fall
// back to its parent packages. Filled from .db files (OpenDataBase), through their compiled copy
// when it is up to date.
#pragma once

#include <cstdint>

#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"

struct DbTable {
    char* package;     // owned
    StrHash* tuples;   // key -> DbTuple*
    StrHash* types;    // attribute -> type code (DbAttrType)
    StrHash* columns;  // value attribute -> column index
};

struct DbTuple {
    intptr_t* cells;  // one per value attribute
};

struct PkgDb {
    StrHash* tables;  // name -> DbTable*
};

// Registry and databases.
// The package layer tells a package's parent and loads or reloads a package's databases; it
// registers itself (kernel/pkg). Without it packages have no parent and load no databases.
struct DbPkgHooks {
    const char* (*parent)(const char* package);
    void (*loadOnce)(const char* package);
    void (*reload)(const char* package);
};
void SetDbPkgHooks(const DbPkgHooks& hooks);
const DbPkgHooks& GetDbPkgHooks();
// Counts every change of the tables (a database read, freed, a tuple made or written): what was
// computed from them stays good while the count stays.
uint32_t GetTableDbGeneration();

void EnsurePkgDb(const char* package);
PkgDb* GetPkgDb(const char* package);
void FreePkgDb(PkgDb* database);
void FreeAllDbs();

// Tables.
void DefineDbTable(const char* package, const char* table, int32_t sizeHint,
                   int32_t valueAttributes);
DbTable* NewDbTable(const char* package, int32_t sizeHint, int32_t valueAttributes);
void AddDbAttribute(const char* package, const char* table, const char* attribute, int32_t type);
DbTable* GetDbTable(const PkgDb* database, const char* table);
int32_t HasDbTable(const char* package, const char* table);
const char* FindTablePkg(const char* package, const char* table);
void FreeDbTable(DbTable* table);
int32_t CountDbTupleCells(const DbTable* table);  // value attributes of the table

// Tuples.
void NewDbTuple(const char* package, const char* table, const char* key, int32_t attributes);
const char* FindTuplePkg(const char* package, const char* table, const char* key);
HashSet* GetTupleKeys(const char* package, const char* table);  // owned copies of the keys
NameList* GetSortedKeys(HashSet* keys);
void FreeDbTuple(DbTuple* tuple, const DbTable* table);

// Values.
const char* GetTupleSTR(const char* package, const char* table, const char* key,
                        const char* attribute);
const char* GetTupleSTRRaw(const char* package, const char* table, const char* key,
                           const char* attribute);
const char* FindTupleSTR(const char* package, const char* table, const char* key,
                         const char* attribute);
int32_t GetTupleINT(const char* package, const char* table, const char* key, const char* attribute);
// 1 with the value when the table holds the tuple with a value for the attribute, else 0;
// nothing is reported.
int32_t FindTupleFLOAT(const char* package, const char* table, const char* key,
                       const char* attribute, double* value);
double GetTupleFLOAT(const char* package, const char* table, const char* key,
                     const char* attribute);
void PutTupleSTR(const char* package, const char* table, const char* key, const char* attribute,
                 const char* text);
void PutTupleINT(const char* package, const char* table, const char* key, const char* attribute,
                 int32_t value);
void PutTupleFLOAT(const char* package, const char* table, const char* key, const char* attribute,
                   double value);

// Files: loads the file's tables into their packages' databases.
void OpenDataBase(const char* path);

// The binding of a file's package lines.
void SetDbPackage(const char* package);
void ClearDbPackage();
void ClearDbKey();
void FreeDbBinding();
