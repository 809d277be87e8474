// The editable model of a table database: tables and tuples in file order, one cell per column,
// column types by name. Read from the .db text (DBMSOpenDb), changed, and written back
// (DBMSWriteDbFile). The runtime lookup tables of the packages are a separate store (tabledb.h).
//
// Cells are pointer-sized words: STR and TABLE cells point to owned texts, FLOAT and MONEY cells
// to owned boxed doubles, INT and BOOL cells hold the number.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "kernel/basic/hash.h"

struct DBMSAttribute {
    char* type;
    char* name;
    StrHash* props;  // key -> owned text
};

struct DBMSTuple {
    std::vector<intptr_t> values;
    int32_t deleted;
};

struct DBMSTable {
    char* name;
    std::vector<DBMSAttribute*> schema;
    int32_t sizeHint;
    std::vector<DBMSTuple*> tuples;
};

struct DBMSDatabase {
    std::vector<int32_t> translations;  // pairs (file character, memory character)
    std::vector<DBMSTable*> tables;
    int32_t modified;
    char* path;
    char* packageName;
    StrHash* attributes;  // name -> owned text ("Crypt", "DeCrypt", "VERSION", ...)
};

// Construction.
DBMSDatabase* DBMSMakeDb(const char* path);
DBMSDatabase* DBMSNewDb(const char* packageName, const char* path);
void DBMSPutDbAttribute(DBMSDatabase* database, const char* name, const char* value);
const char* DBMSGetDbAttribute(const DBMSDatabase* database, const char* name);  // null when absent
DBMSTable* DBMSNewTable(DBMSDatabase* database, const char* name, int32_t sizeHint);
DBMSTable* DBMSMakeTable(const char* name, int32_t sizeHint);
DBMSAttribute* DBMSNewAttribute(DBMSTable* table, const char* type, const char* name);
DBMSAttribute* DBMSMakeAttribute(const char* type, const char* name);
void DBMSPutAttributeProp(DBMSAttribute* attribute, const char* key, const char* value);
DBMSTuple* DBMSAppendTuple(DBMSTable* table);
DBMSTuple* DBMSNewTuple();

// Lookup.
DBMSTable* DBMSFindTable(const DBMSDatabase* database, const char* name);
int32_t DBMSHasAttribute(const DBMSTable* table, const char* name);
DBMSTuple* DBMSFindTuple(const DBMSTable* table, const char* key, int32_t column);
DBMSTuple* DBMSFindTupleByKey(const DBMSTable* table, const char* key);
int32_t DBMSIsVisible(const DBMSAttribute* attribute);
int32_t DBMSIsReadOnly(const DBMSAttribute* attribute);

// Cells.
intptr_t DBMSGetValue(const DBMSTuple* tuple, int32_t column);
int32_t DBMSGetStr(const DBMSTable* table, const DBMSTuple* tuple, const char* name,
                   const char** out);
int32_t DBMSGetInt(const DBMSTable* table, const DBMSTuple* tuple, const char* name, int32_t* out);
int32_t DBMSGetFloat(const DBMSTable* table, const DBMSTuple* tuple, const char* name, double* out);
void DBMSPutStr(const DBMSTable* table, DBMSTuple* tuple, const char* name, const char* text);
void DBMSPutInt(const DBMSTable* table, DBMSTuple* tuple, const char* name, int32_t value);
void DBMSPutFloat(const DBMSTable* table, DBMSTuple* tuple, const char* name, double value);

// Removal.
void DBMSMarkTupleDeleted(DBMSTuple* tuple);
void DBMSPurgeDeletedTuples(DBMSTable* table);
void DBMSDeleteTuple(DBMSTuple* tuple, const DBMSTable* table);
void DBMSDeleteAttribute(DBMSAttribute* attribute);
void DBMSDeleteTable(DBMSTable* table);
void DBMSDeleteDb(DBMSDatabase* database);

// Reading: null when the file cannot be opened (no report). Errors in the file are reported at
// their line; when a report unwinds, the partly read database is freed and null answered. A
// report that returns (developer mode, or the user chose Ignore) leaves what was read; faults,
// when given, gets the number of reports (0: the file read whole).
DBMSDatabase* DBMSOpenDb(const char* path, int32_t* faults = nullptr);

// Writing (dbsave.cpp): a temporary file beside the database, put in place of the old file only
// when complete. Answers 1 when the file was written; the modified flag is cleared only then.
int32_t DBMSWriteDbFile(DBMSDatabase* database, int32_t reload);
int32_t DBMSSaveDb(DBMSDatabase* database);
int32_t DBMSWriteDb(DBMSDatabase* database);
int32_t DBMSSaveAndReopenDb(DBMSDatabase* database);
void DBMSRewriteDbFile(const char* path, int32_t reload);
// After a save that reloads the package's tables the drawing's price is stale; the drawing
// layer registers how to mark it. Unset: nothing is marked.
typedef void (*DbPriceStaleFn)();
void SetDbPriceStaleHook(DbPriceStaleFn stale);

// The current database of the editor and the databases offered for editing.
void DBMSLoadCurrentDB(const char* path);
void DBMSDeleteCurrentDb();
DBMSDatabase* DBMSGetCurrentDb();
const char* DBMSGetCurrentTableName();
void DBMSSetCurrentTableName(const char* name);
DBMSTable* DBMSGetCurrentTable();
void DBMSWriteCurrentTable(FILE* file);
int32_t DBMSExportCurrentTable(const char* path);
void RegisterEditableDb(const char* packageName, const char* label, const char* path);
void DeleteEditableDbs();
int32_t CountEditableDbs();
const char* GetEditableDbPackage(int32_t index);
const char* GetEditableDbLabel(int32_t index);
const char* GetEditableDbPath(int32_t index);
