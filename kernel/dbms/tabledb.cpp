// The run-time table databases, the binding of a file's package lines and values to them, and
// the opening of a .db file.
#include "kernel/dbms/tabledb.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/scan.h"
#include "kernel/dbms/compiled.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/dbtext.h"

// Keeps the tables in memory by package, fills them from .db files and answers lookups by package,
// table, key and attribute. OpenDataBase either takes over tables from the compiled form or runs
// ReadDbText with a BindingSink, which calls the same functions that define tables, attributes,
// tuples and values. That path depends on order: a package before its tables, a table before its
// attributes, the attributes before the tuples, and the key as a tuple's first value. Lookups go
// through GetPkgDb, which may load a package on first use and falls back to its parents. Changes
// advance a generation number that callers can compare.
ZR_SOURCE_NAME("kernel/dbms/tabledb");

namespace {

// Null until first needed and again after FreeAllDbs; EnsureRegistry makes it anew.
StrHash* registry = nullptr;           // package -> PkgDb*
// Set while OpenDataBase scans a text file, so that DefineDbTable can note the tables for
// compiling. It does not own them; the registry's databases do.
StrHash* currentFileTables = nullptr;  // tables of the file being read
// Found by the name as it is: every tuple lookup asks, and a text made for each asking costs
// more than the lookup.
std::set<std::string, std::less<>>& AskedPkgs()
{
    static std::set<std::string, std::less<>> asked;
    return asked;
}

// Reports as "Ostravend DB Error: <text>", the text cut to 149 characters.
#define DB_ERROR(...)                                                                    \
    do {                                                                                 \
        char dbText_[150];                                                               \
        char dbMessage_[200];                                                            \
        std::snprintf(dbText_, sizeof dbText_, __VA_ARGS__);                             \
        std::snprintf(dbMessage_, sizeof dbMessage_, "Ostravend DB Error: %s", dbText_); \
        ZR_ERROR("ERROR", "%s", dbMessage_);                                             \
    } while (0)

// Both hooks may be unset. Without a parent hook a package has no fallback, and without loadOnce
// nothing is loaded on demand.
DbPkgHooks gPkgHooks {};

const char* ParentPkg(const char* package)
{
    return gPkgHooks.parent ? gPkgHooks.parent(package) : nullptr;
}

void EnsureRegistry()
{
    if (registry == nullptr) registry = NewHash(8);
}

// Answers 0 for an unknown attribute, which cannot be mistaken for a type because the codes start
// at 1.
int32_t TypeOf(const DbTable* table, const char* attribute)
{
    return IsStrHashKey(table->types, attribute)
               ? static_cast<int32_t>(GetStrHash(table->types, attribute))
               : 0;
}

// The cell of (package, table, key, attribute), or null.
intptr_t* FindCell(const char* package, const char* tableName, const char* key,
                   const char* attribute, DbTable** tableOut = nullptr)
{
    // The package falls back to its parents, but the table does not: if the first database found
    // lacks it, the search ends with the report of GetDbTable.
    PkgDb* database = GetPkgDb(package);
    if (database == nullptr) return nullptr;
    DbTable* table = GetDbTable(database, tableName);
    if (table == nullptr) return nullptr;
    if (tableOut) *tableOut = table;
    // The value -1 covers an unknown attribute and also the key attribute, which has a type but no
    // column. Neither is reported here; the getters do that with ReportMissing.
    int32_t column = IsStrHashKey(table->columns, attribute)
                         ? static_cast<int32_t>(GetStrHash(table->columns, attribute))
                         : -1;
    if (!IsStrHashKey(table->tuples, key)) {
        DB_ERROR("no such tuple  dbName: (%s)  table: (%s)  tuple: (%s)", package, tableName, key);
        return nullptr;
    }
    auto* tuple = reinterpret_cast<DbTuple*>(GetStrHash(table->tuples, key));
    if (column < 0) return nullptr;
    return &tuple->cells[column];
}

// The cell of (package, table, key, attribute), or null; nothing is reported.
const intptr_t* FindCellQuietly(const char* package, const char* tableName, const char* key,
                                const char* attribute)
{
    PkgDb* database = GetPkgDb(package);
    DbTable* table = database ? GetDbTable(database, tableName) : nullptr;
    // A null key or attribute counts as not found. The column is checked before the cell is taken,
    // so the key attribute gives null here as well.
    if (table == nullptr || !key || !attribute || !IsStrHashKey(table->tuples, key) ||
        !IsStrHashKey(table->columns, attribute))
        return nullptr;
    auto* tuple = reinterpret_cast<DbTuple*>(GetStrHash(table->tuples, key));
    return &tuple->cells[GetStrHash(table->columns, attribute)];
}

void ReportMissing(const char* kind, const char* package, const char* table, const char* key,
                   const char* attribute)
{
    DB_ERROR("no such %s attribute (%s) (%s)  (%s) (%s)  (%s) (%s)  (%s) (%s)", kind,
             "dbName:", package, "table:", table, "tuple:", key, "attribute name:", attribute);
}

}  // namespace

// ---- Registry ----

namespace {
// A caller can store this number with a result and look again when it differs. It does not say
// what changed, and it also moves when a change comes to nothing, as with PutTupleINT on a missing
// cell.
uint32_t gTableGeneration = 1;
void TablesChanged() { gTableGeneration++; }
}  // namespace

uint32_t GetTableDbGeneration() { return gTableGeneration; }

void SetDbPkgHooks(const DbPkgHooks& hooks)
{
    // The packages' chain may differ: what was found along it before is not kept.
    TablesChanged();
    gPkgHooks = hooks;
}

const DbPkgHooks& GetDbPkgHooks() { return gPkgHooks; }

void EnsurePkgDb(const char* package)
{
    EnsureRegistry();
    if (IsStrHashKey(registry, package)) return;
    // Made with new and therefore freed with delete in FreePkgDb, while tables and tuples come
    // from calloc and go back through free.
    auto* database = new PkgDb {NewHash(4)};
    PutStrHash(registry, package, reinterpret_cast<intptr_t>(database));
}

PkgDb* GetPkgDb(const char* package)
{
    EnsureRegistry();
    // Answers the first database on the way from the package to its parents, not the first that
    // holds a certain table. FindTablePkg and FindTuplePkg serve that search. A null package gives
    // null.
    for (const char* name = package; name; name = ParentPkg(name)) {
        auto& asked = AskedPkgs();
        if (asked.find(std::string_view(name)) == asked.end()) {
            // Noted before the hook runs, because loading a file comes back here through
            // DefineDbTable for the same package and would otherwise call the hook again without
            // end.
            asked.emplace(name);
            if (gPkgHooks.loadOnce) gPkgHooks.loadOnce(name);
        }
        if (IsStrHashKey(registry, name))
            return reinterpret_cast<PkgDb*>(GetStrHash(registry, name));
    }
    return nullptr;
}

// Frees the tables with the database but leaves its registry entry alone, so the caller must drop
// that entry, as FreeAllDbs does by deleting the whole registry.
void FreePkgDb(PkgDb* database)
{
    TablesChanged();
    if (database == nullptr) return;
    StrHash* tables = database->tables;
    for (int b = 0; b <= tables->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(tables->buckets[b]); e; e = e->next)
            FreeDbTable(reinterpret_cast<DbTable*>(e->value));
    DeleteStrHash(tables);
    delete database;
}

void FreeAllDbs()
{
    TablesChanged();
    if (registry) {
        for (int b = 0; b <= registry->mask; b++)
            for (auto* e = static_cast<StrHashEntry*>(registry->buckets[b]); e; e = e->next)
                FreePkgDb(reinterpret_cast<PkgDb*>(e->value));
        DeleteStrHash(registry);
    }
    registry = nullptr;
    // Forgotten along with the databases, so that the next lookup calls loadOnce again and
    // packages can be reloaded.
    AskedPkgs().clear();
}

// ---- Tables ----

DbTable* NewDbTable(const char* package, int32_t sizeHint, int32_t valueAttributes)
{
    TablesChanged();
    // The count leaves out the key: a schema with nothing but a key arrives as 0 and is refused,
    // since its tuples would have no cells.
    if (valueAttributes < 1) {
        DB_ERROR("unvalid table size  tableSize: %d  typeSize: %d", sizeHint, valueAttributes);
        return nullptr;
    }
    auto* table = static_cast<DbTable*>(std::calloc(1, sizeof(DbTable)));
    table->package = strdup(package);
    // A hint of 0 is normal here, for instance when the reader refused the size in the file, and
    // is raised to 1.
    table->tuples = NewHash(sizeHint < 1 ? 1 : sizeHint);
    table->types = NewHash(valueAttributes);
    table->columns = NewHash(valueAttributes - 1);
    return table;
}

void DefineDbTable(const char* package, const char* tableName, int32_t sizeHint,
                   int32_t valueAttributes)
{
    PkgDb* database = GetPkgDb(package);
    if (database == nullptr) return;
    // A table defined again replaces the old one together with its tuples. The entry is removed as
    // well as freed, because NewDbTable may refuse the new table and the database would be left
    // with a dangling pointer.
    if (IsStrHashKey(database->tables, tableName)) {
        FreeDbTable(reinterpret_cast<DbTable*>(GetStrHash(database->tables, tableName)));
        RemoveStrHash(database->tables, tableName);
    }
    DbTable* table = NewDbTable(package, sizeHint, valueAttributes);
    if (table == nullptr) return;
    PutStrHash(database->tables, tableName, reinterpret_cast<intptr_t>(table));
    if (currentFileTables)
        PutStrHash(currentFileTables, tableName, reinterpret_cast<intptr_t>(table));
}

void AddDbAttribute(const char* package, const char* tableName, const char* attribute, int32_t type)
{
    // Must be done before the first tuple is made: NewDbTuple sizes the cells by the attributes
    // known at that moment, and a column added later would lie beyond the cells of older tuples.
    TablesChanged();
    PkgDb* database = GetPkgDb(package);
    if (database == nullptr) return;
    DbTable* table = GetDbTable(database, tableName);
    if (table == nullptr) return;
    if (attribute == nullptr || attribute[0] == '\0') {
        DB_ERROR("unvalid attribute name  dbName: (%s)  table: (%s)  attribute: (%s)", package,
                 tableName, attribute ? attribute : "");
        return;
    }
    // A second attribute of the same name would take the column of another attribute.
    if (IsStrHashKey(table->types, attribute)) {
        DB_ERROR("attribute defined twice  dbName: (%s)  table: (%s)  attribute: (%s)", package,
                 tableName, attribute);
        return;
    }
    PutStrHash(table->types, attribute, type);
    // The first attribute is the key and gets a type but no column. The count already includes the
    // one just put, so the second attribute gets column 0 and the third column 1.
    if (table->types->count >= 2) PutStrHash(table->columns, attribute, table->types->count - 2);
}

DbTable* GetDbTable(const PkgDb* database, const char* tableName)
{
    if (database && IsStrHashKey(database->tables, tableName))
        return reinterpret_cast<DbTable*>(GetStrHash(database->tables, tableName));
    // Reached for a null database too, so callers that merely want to know whether a table exists
    // should use HasDbTable, which stays silent.
    DB_ERROR("no such table (%s) of db %lld", tableName,
             static_cast<long long>(reinterpret_cast<intptr_t>(database)));
    return nullptr;
}

int32_t HasDbTable(const char* package, const char* tableName)
{
    PkgDb* database = GetPkgDb(package);
    return database && IsStrHashKey(database->tables, tableName) ? 1 : 0;
}

const char* FindTablePkg(const char* package, const char* tableName)
{
    // HasDbTable itself falls back to parents, so the name returned need not own the table. If B
    // has no database and its parent A holds the table, the answer is B, and GetPkgDb leads from B
    // to A.
    for (const char* name = package; name; name = ParentPkg(name))
        if (HasDbTable(name, tableName)) return name;
    return nullptr;
}

int32_t CountDbTupleCells(const DbTable* table)
{
    // One less than the types, because the key has no cell. This must agree with the column
    // numbers that AddDbAttribute gives out.
    return table->types->count > 0 ? table->types->count - 1 : 0;
}

// Needs the types and columns of the table to tell owned cells from plain ones: STR, FLOAT and
// MONEY cells hold heap pointers, INT and BOOL cells hold the value itself. A cell that was not
// filled is null, which free accepts.
void FreeDbTuple(DbTuple* tuple, const DbTable* table)
{
    TablesChanged();
    if (tuple == nullptr) return;
    const StrHash* columns = table->columns;
    for (int b = 0; b <= columns->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(columns->buckets[b]); e; e = e->next) {
            int32_t type = TypeOf(table, e->key);
            if (type == DB_STR || type == DB_FLOAT || type == DB_MONEY)
                std::free(reinterpret_cast<void*>(tuple->cells[e->value]));
        }
    std::free(tuple->cells);
    std::free(tuple);
}

void FreeDbTable(DbTable* table)
{
    TablesChanged();
    if (table == nullptr) return;
    StrHash* tuples = table->tuples;
    // The tuples go first, because FreeDbTuple still reads the types and columns that are deleted
    // below.
    for (int b = 0; b <= tuples->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(tuples->buckets[b]); e; e = e->next)
            FreeDbTuple(reinterpret_cast<DbTuple*>(e->value), table);
    DeleteStrHash(tuples);
    DeleteStrHash(table->types);
    DeleteStrHash(table->columns);
    std::free(table->package);
    std::free(table);
}

// ---- Tuples ----

void NewDbTuple(const char* package, const char* tableName, const char* key, int32_t attributes)
{
    TablesChanged();
    // Here the count includes the key, unlike in NewDbTable: a schema of a key and two values
    // passes 3.
    if (attributes - 1 < 1) {
        DB_ERROR("unvalid tuple size  size: %d", attributes - 1);
        return;
    }
    PkgDb* database = GetPkgDb(package);
    if (database == nullptr) return;
    DbTable* table = GetDbTable(database, tableName);
    if (table == nullptr) return;
    // The cells follow the table's columns; a schema entry without a type code has none.
    int32_t cells = CountDbTupleCells(table);
    auto* tuple = static_cast<DbTuple*>(std::calloc(1, sizeof(DbTuple)));
    // Zeroed, so a value the reader left out stays a null text, a missing float or the integer 0.
    tuple->cells = static_cast<intptr_t*>(std::calloc(cells > 0 ? cells : 1, sizeof(intptr_t)));
    // Of two tuples with the same key the later one wins. The old one is freed here, and the put
    // below then overwrites its pointer under the same key.
    if (IsStrHashKey(table->tuples, key)) {
        zprintf("Tuple already exists (%s) (%s) (%s)\n", package, tableName, key);
        FreeDbTuple(reinterpret_cast<DbTuple*>(GetStrHash(table->tuples, key)), table);
    }
    PutStrHash(table->tuples, key, reinterpret_cast<intptr_t>(tuple));
}

const char* FindTuplePkg(const char* package, const char* tableName, const char* key)
{
    for (const char* name = package; name; name = ParentPkg(name)) {
        PkgDb* database = GetPkgDb(name);
        // Asks the hash directly instead of GetDbTable, since a package without the table is
        // normal on this walk and must not be reported.
        if (database && IsStrHashKey(database->tables, tableName)) {
            auto* table = reinterpret_cast<DbTable*>(GetStrHash(database->tables, tableName));
            if (IsStrHashKey(table->tuples, key)) return name;
        }
    }
    return nullptr;
}

HashSet* GetTupleKeys(const char* package, const char* tableName)
{
    PkgDb* database = GetPkgDb(package);
    if (database == nullptr) return nullptr;
    DbTable* table = GetDbTable(database, tableName);
    if (table == nullptr) return nullptr;
    // The set and the copied key strings belong to the caller. They are copies, so they stay valid
    // when the table is freed.
    HashSet* keys = NewHash(16);
    for (int b = 0; b <= table->tuples->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(table->tuples->buckets[b]); e; e = e->next)
            PutHashSet(keys, reinterpret_cast<intptr_t>(strdup(e->key)));
    return keys;
}

NameList* GetSortedKeys(HashSet* keys)
{
    // A null set, which GetTupleKeys answers for a missing table, gives an empty list. The set
    // itself is not freed here.
    NameList* list = NewNameList(keys ? keys->count : 0);
    if (keys)
        for (int b = 0; b <= keys->mask; b++)
            for (auto* e = static_cast<HashLink*>(keys->buckets[b]); e; e = e->next)
                AppendNameList(list, reinterpret_cast<const char*>(e->key), 0);
    SortNameList(list);
    return list;
}

// ---- Values ----

const char* GetTupleSTRRaw(const char* package, const char* table, const char* key,
                           const char* attribute)
{
    // The getters do not check the attribute's type, so the caller must pick the one that fits: an
    // INT cell read as text would be taken for a pointer.
    intptr_t* cell = FindCell(package, table, key, attribute);
    if (cell == nullptr) {
        ReportMissing("STR", package, table, key, attribute);
        return nullptr;
    }
    const char* text = reinterpret_cast<const char*>(*cell);
    // Gives the name behind the marker without looking it up: "@title" becomes "title". The result
    // points into the cell and lasts until the value is replaced or the tuple is freed.
    return text && text[0] == '@' ? text + 1 : text;
}

const char* GetTupleSTR(const char* package, const char* table, const char* key,
                        const char* attribute)
{
    intptr_t* cell = FindCell(package, table, key, attribute);
    if (cell == nullptr) {
        ReportMissing("STR", package, table, key, attribute);
        return nullptr;
    }
    const char* text = reinterpret_cast<const char*>(*cell);
    // A text that begins with '@' names a resource, so "@title" is looked up as "title". The
    // lookup uses the package asked for, even if the table was found in a parent. A value that was
    // not filled gives null without a report.
    return text && text[0] == '@' ? GetRs(package, text + 1) : text;
}

int32_t FindTupleFLOAT(const char* package, const char* tableName, const char* key,
                       const char* attribute, double* value)
{
    const intptr_t* cell = FindCellQuietly(package, tableName, key, attribute);
    // A cell of 0 means that no value was stored. A stored 0.0 has a box of its own and is found,
    // so the caller can tell the two apart; value is left untouched on failure.
    if (cell == nullptr || *cell == 0) return 0;
    if (value) *value = *reinterpret_cast<const double*>(*cell);
    return 1;
}

const char* FindTupleSTR(const char* package, const char* tableName, const char* key,
                         const char* attribute)
{
    const intptr_t* cell = FindCellQuietly(package, tableName, key, attribute);
    const char* text = cell ? reinterpret_cast<const char*>(*cell) : nullptr;
    return text && text[0] == '@' ? GetRs(package, text + 1) : text;
}

int32_t GetTupleINT(const char* package, const char* table, const char* key, const char* attribute)
{
    intptr_t* cell = FindCell(package, table, key, attribute);
    if (cell == nullptr) {
        ReportMissing("INT", package, table, key, attribute);
        return 0;
    }
    // Serves BOOL attributes as well, which are stored as 0 or 1. A missing cell also answers 0,
    // so the result alone does not show that the value exists.
    return static_cast<int32_t>(*cell);
}

double GetTupleFLOAT(const char* package, const char* table, const char* key, const char* attribute)
{
    intptr_t* cell = FindCell(package, table, key, attribute);
    // Unlike GetTupleINT, this also reports a cell that exists but was not filled, because its
    // null box cannot be read.
    if (cell == nullptr || *cell == 0) {
        ReportMissing("FLOAT", package, table, key, attribute);
        return 0.0;
    }
    return *reinterpret_cast<const double*>(*cell);
}

void PutTupleSTR(const char* package, const char* table, const char* key, const char* attribute,
                 const char* text)
{
    TablesChanged();
    intptr_t* cell = FindCell(package, table, key, attribute);
    if (cell == nullptr) return;
    std::free(reinterpret_cast<char*>(*cell));
    *cell = reinterpret_cast<intptr_t>(strdup(text ? text : ""));
}

void PutTupleINT(const char* package, const char* table, const char* key, const char* attribute,
                 int32_t value)
{
    TablesChanged();
    if (intptr_t* cell = FindCell(package, table, key, attribute)) *cell = value;
}

void PutTupleFLOAT(const char* package, const char* table, const char* key, const char* attribute,
                   double value)
{
    TablesChanged();
    intptr_t* cell = FindCell(package, table, key, attribute);
    if (cell == nullptr) return;
    // A float is kept in a heap box because an intptr_t may be narrower than a double, and because
    // a null pointer can then stand for no value. The old box is freed before the new one takes
    // its place.
    std::free(reinterpret_cast<double*>(*cell));
    auto* box = static_cast<double*>(std::malloc(sizeof(double)));
    *box = value;
    *cell = reinterpret_cast<intptr_t>(box);
}

// ---- Binding ----

namespace {

// State between the calls of one scan. The flags are separate from the strings because an empty
// package name or key can be a set one.
std::string currentPackage;
bool hasCurrentPackage = false;
std::string currentKey;
bool hasCurrentKey = false;
strseq* knownPackages = nullptr;
// Set by a command line in the file and acted on by OpenDataBase after the scan, when the file has
// been closed.
bool rewriteRequested = false;
int32_t packageCheckOnce = 0;

// Guards the binding against a table that comes before a package line. The counter is shared by
// the three callers, so once it is no longer 0 later failures are skipped in silence.
bool PackageCheck(const char* action)
{
    if (hasCurrentPackage) return true;
    if (packageCheckOnce == 0)
        ZrDoErrorF("ERROR", kZrSourceName, __LINE__, &packageCheckOnce, "%s: /PackageName", action);
    return false;
}

void SemanticTable(const char* tableName, int32_t sizeHint, int32_t valueAttributes)
{
    if (!PackageCheck("SemanticTable")) return;
    DefineDbTable(currentPackage.c_str(), tableName, sizeHint, valueAttributes);
}

void SemanticSchema(const char* tableName, const char* typeWord, const char* attribute)
{
    if (!PackageCheck("SemanticSchema")) return;
    int32_t code = DbTypeCode(typeWord);
    // An entry whose type word has no code, such as TABLE, does not become an attribute and takes
    // up no column.
    if (code) AddDbAttribute(currentPackage.c_str(), tableName, attribute, code);
}

void SemanticTupleField(const char* tableName, const char* attribute, const std::string& type,
                        const DbValue& value, int32_t entries)
{
    if (!PackageCheck("SemanticTupleField")) return;
    const char* package = currentPackage.c_str();
    // The first value after ClearDbKey is the key: it creates the tuple and is not stored in a
    // cell.
    if (!hasCurrentKey) {
        char number[64];
        const char* key = value.text;
        if (key == nullptr) {
            // Keys are text, so numbers are written out: an INT 42 becomes "42" and a FLOAT 0.50
            // becomes "0.5". Lookups must use the same spelling.
            if (type == "INT")
                std::snprintf(number, sizeof number, "%d", value.integer);
            else
                std::snprintf(number, sizeof number, "%.12g", value.number);
            key = number;
        }
        NewDbTuple(package, tableName, key, entries);
        currentKey = key;
        hasCurrentKey = true;
        return;
    }
    const char* key = currentKey.c_str();
    // The values of a schema entry that did not become its attribute (a name given twice) are
    // dropped: their type is not the type of the attribute's cells.
    int32_t code = DbTypeCode(type.c_str());
    PkgDb* database = GetPkgDb(package);
    // Goes to the hash directly so that a table that was refused is not reported here as well.
    if (code != 0 && database && IsStrHashKey(database->tables, tableName)) {
        auto* table = reinterpret_cast<DbTable*>(GetStrHash(database->tables, tableName));
        if (TypeOf(table, attribute) != code) return;
    }
    // The way a value is stored must match what FreeDbTuple frees. For BOOL, the words "false" and
    // "0" give 0 and other words give 1; the case counts, so "False" gives 1.
    if (type == "STR")
        PutTupleSTR(package, tableName, key, attribute, value.text);
    else if (type == "FLOAT" || type == "MONEY")
        PutTupleFLOAT(package, tableName, key, attribute, value.number);
    else if (type == "INT")
        PutTupleINT(package, tableName, key, attribute, value.integer);
    else if (type == "BOOL")
        PutTupleINT(package, tableName, key, attribute,
                    std::strcmp(value.text, "false") != 0 && std::strcmp(value.text, "0") != 0);
    else
        ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
}

// Hands the shared reader's findings to the binding.
class BindingSink : public DbTextSink {
public:
    void Translation(uint8_t, uint8_t) override { }
    void Package(const char* name) override { SetDbPackage(name); }
    void Command(const char* name, const char* value) override
    {
        if (!std::strcmp(value, "true") &&
            (!std::strcmp(name, "DoCrypt") || (!std::strcmp(name, "DeCrypt") && IsDeveloper())))
            rewriteRequested = true;
    }
    void ScrambledSection() override { }
    void Table(const char* name, int32_t sizeHint,
               const std::vector<DbSchemaEntry>& schema) override
    {
        // The key is taken off the count: a schema of three entries defines a table with two value
        // attributes. The attributes follow in schema order, which settles the key and the column
        // numbers.
        SemanticTable(name, sizeHint, static_cast<int32_t>(schema.size()) - 1);
        for (const DbSchemaEntry& entry : schema)
            SemanticSchema(name, entry.type.c_str(), entry.name.c_str());
    }
    // Without this the first value of the next tuple would be stored in the previous one instead
    // of starting a new tuple.
    void TupleBegin() override { ClearDbKey(); }
    void Value(const char* tableName, int32_t, const DbSchemaEntry& entry, const DbValue& value,
               int32_t entries) override
    {
        SemanticTupleField(tableName, entry.name.c_str(), entry.type, value, entries);
    }
};

}  // namespace

void SetDbPackage(const char* package)
{
    currentPackage = package ? package : "";
    hasCurrentPackage = true;
    if (knownPackages == nullptr) knownPackages = NewStrSeq(2);
    // A package that comes up in several files is listed once.
    if (!IsInStrSeq(knownPackages, currentPackage.c_str()))
        AppendStrSeq(knownPackages, currentPackage.c_str());
    EnsurePkgDb(currentPackage.c_str());  // again after the databases were freed
}

void ClearDbPackage()
{
    // Must follow a scan, or a later file without a package line would put its tables into the
    // package of the file before.
    currentPackage.clear();
    hasCurrentPackage = false;
}

void ClearDbKey()
{
    currentKey.clear();
    hasCurrentKey = false;
}

// Frees the binding's state but not the databases. It can be used again afterwards, since
// SetDbPackage makes a new list.
void FreeDbBinding()
{
    ClearDbKey();
    ClearDbPackage();
    if (knownPackages) DeleteStrSeq(knownPackages);
    knownPackages = nullptr;
}

// ---- Files ----

void OpenDataBase(const char* path)
{
    TablesChanged();
    // The compiled form is preferred while it is up to date. If it cannot be loaded, control falls
    // through to reading the text.
    if (!IsCompiledDbStale(path)) {
        if (StrHash* tables = LoadDataBase(path)) {
            for (int b = 0; b <= tables->mask; b++)
                for (auto* e = static_cast<StrHashEntry*>(tables->buckets[b]); e; e = e->next) {
                    auto* table = reinterpret_cast<DbTable*>(e->value);
                    // The loaded tables arrive in one hash, so each table's own package name
                    // decides which database takes it.
                    EnsurePkgDb(table->package);
                    // Read straight from the registry, where EnsurePkgDb has just made sure of the
                    // entry. GetPkgDb could call the load hook at this point.
                    PkgDb* database =
                        reinterpret_cast<PkgDb*>(GetStrHash(registry, table->package));
                    if (IsStrHashKey(database->tables, e->key)) {
                        FreeDbTable(
                            reinterpret_cast<DbTable*>(GetStrHash(database->tables, e->key)));
                        RemoveStrHash(database->tables, e->key);
                    }
                    PutStrHash(database->tables, e->key, e->value);
                }
            // Only the hash goes; its tables now belong to the package databases.
            DeleteStrHash(tables);
            return;
        }
    }
    FILE* file = FOpenStd(path, "rb");
    if (file == nullptr) {
        ZR_ERROR("ERROR", "Can't open data base %s", MakeAbsolutePath(path));
        return;
    }
    currentFileTables = NewHash(10);
    // Static, so that the name outlives this call: a report made after the return may still refer
    // to it.
    static std::string scannedName;  // the scanner keeps the name for its reports
    scannedName = path;
    ScanBegin(scannedName.c_str());
    ClearScanKey();
    rewriteRequested = false;
    BindingSink sink;
    // A report may unwind out of the reader. It is caught here so that the file is closed and the
    // state reset first; RecoverFromError then resumes the unwinding as the last step. Tables
    // defined up to that point stay in the registry.
    auto unwound = WithRecoveryPoint([&] { ReadDbText(file, &sink); });
    ClearDbPackage();
    ClearDbKey();
    FClose(file);
    // A scan that was broken off must neither be written back nor compiled, or the incomplete
    // tables would take the place of the real ones.
    if (!unwound) {
        if (rewriteRequested) DBMSRewriteDbFile(path, 0);
        CompileDataBase(path, currentFileTables);
    }
    DeleteStrHash(currentFileTables);
    // Reset so that a table defined outside a scan is not put into a deleted hash.
    currentFileTables = nullptr;
    if (unwound) RecoverFromError(*unwound);
}
