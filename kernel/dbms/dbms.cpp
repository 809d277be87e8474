// The editable database model and its reader.
#include "kernel/dbms/dbms.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/scan.h"
#include "kernel/dbms/dbtext.h"

ZR_SOURCE_NAME("kernel/dbms/dbms");

namespace {

char* Copy(const char* text) { return strdup(text ? text : ""); }

void PutOwnedText(StrHash* table, const char* key, const char* value)
{
    if (IsStrHashKey(table, key)) std::free(reinterpret_cast<char*>(GetStrHash(table, key)));
    PutStrHash(table, key, reinterpret_cast<intptr_t>(Copy(value)));
}

void FreeOwnedTexts(StrHash* table)
{
    if (table == nullptr) return;
    for (int b = 0; b <= table->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next)
            std::free(reinterpret_cast<char*>(e->value));
    DeleteStrHash(table);
}

bool IsTextType(const char* type)
{
    return !std::strcmp(type, "STR") || !std::strcmp(type, "TABLE");
}
bool IsFloatType(const char* type)
{
    return !std::strcmp(type, "FLOAT") || !std::strcmp(type, "MONEY");
}
bool IsOwnedType(const char* type) { return IsTextType(type) || IsFloatType(type); }

// The column type groups of the typed accessors.
enum class Group {
    Str,
    Int,
    Float
};
bool InGroup(const char* type, Group group)
{
    switch (group) {
    case Group::Str:
        return !std::strcmp(type, "STR");
    case Group::Int:
        return !std::strcmp(type, "INT");
    case Group::Float:
        return IsFloatType(type);
    }
    return false;
}

int32_t FindColumn(const DBMSTable* table, const char* name, Group group, size_t from = 0)
{
    for (size_t i = from; i < table->schema.size(); i++)
        if (!std::strcmp(table->schema[i]->name, name) && InGroup(table->schema[i]->type, group))
            return static_cast<int32_t>(i);
    return -1;
}

intptr_t& Cell(DBMSTuple* tuple, int32_t column)
{
    if (tuple->values.size() <= static_cast<size_t>(column)) tuple->values.resize(column + 1, 0);
    return tuple->values[column];
}

double* Box(double value)
{
    auto* box = static_cast<double*>(std::malloc(sizeof(double)));
    *box = value;
    return box;
}

}  // namespace

// ---- Construction ----

DBMSDatabase* DBMSMakeDb(const char* path)
{
    auto* database = new DBMSDatabase {};
    database->path = Copy(path);
    database->attributes = NewHash(2);
    return database;
}

DBMSDatabase* DBMSNewDb(const char* packageName, const char* path)
{
    DBMSDatabase* database = DBMSMakeDb(path);
    database->packageName = packageName ? Copy(packageName) : nullptr;
    return database;
}

void DBMSPutDbAttribute(DBMSDatabase* database, const char* name, const char* value)
{
    PutOwnedText(database->attributes, name, value);
}

const char* DBMSGetDbAttribute(const DBMSDatabase* database, const char* name)
{
    if (!IsStrHashKey(database->attributes, name)) return nullptr;
    return reinterpret_cast<const char*>(GetStrHash(database->attributes, name));
}

DBMSTable* DBMSMakeTable(const char* name, int32_t sizeHint)
{
    auto* table = new DBMSTable {};
    table->name = Copy(name);
    table->sizeHint = sizeHint;
    table->tuples.reserve(sizeHint > 0 ? static_cast<size_t>(sizeHint) : 0);
    return table;
}

DBMSTable* DBMSNewTable(DBMSDatabase* database, const char* name, int32_t sizeHint)
{
    DBMSTable* table = DBMSMakeTable(name, sizeHint);
    database->tables.push_back(table);
    return table;
}

DBMSAttribute* DBMSMakeAttribute(const char* type, const char* name)
{
    auto* attribute = static_cast<DBMSAttribute*>(std::calloc(1, sizeof(DBMSAttribute)));
    attribute->type = Copy(type);
    attribute->name = Copy(name);
    attribute->props = NewHash(4);
    return attribute;
}

DBMSAttribute* DBMSNewAttribute(DBMSTable* table, const char* type, const char* name)
{
    DBMSAttribute* attribute = DBMSMakeAttribute(type, name);
    table->schema.push_back(attribute);
    return attribute;
}

void DBMSPutAttributeProp(DBMSAttribute* attribute, const char* key, const char* value)
{
    PutOwnedText(attribute->props, key, value);
}

DBMSTuple* DBMSNewTuple() { return new DBMSTuple {{}, 0}; }

DBMSTuple* DBMSAppendTuple(DBMSTable* table)
{
    DBMSTuple* tuple = DBMSNewTuple();
    table->tuples.push_back(tuple);
    return tuple;
}

// ---- Lookup ----

DBMSTable* DBMSFindTable(const DBMSDatabase* database, const char* name)
{
    if (database == nullptr || name == nullptr) return nullptr;
    for (DBMSTable* table : database->tables)
        if (!std::strcmp(table->name, name)) return table;
    return nullptr;
}

int32_t DBMSHasAttribute(const DBMSTable* table, const char* name)
{
    for (const DBMSAttribute* attribute : table->schema)
        if (!std::strcmp(attribute->name, name)) return 1;
    return 0;
}

DBMSTuple* DBMSFindTuple(const DBMSTable* table, const char* key, int32_t column)
{
    // Only a text column can hold a key; any other column matches nothing.
    if (column < 0 || static_cast<size_t>(column) >= table->schema.size() ||
        !IsTextType(table->schema[column]->type))
        return nullptr;
    for (DBMSTuple* tuple : table->tuples) {
        if (tuple->values.size() <= static_cast<size_t>(column)) continue;
        const char* text = reinterpret_cast<const char*>(tuple->values[column]);
        if (text && !std::strcmp(text, key)) return tuple;
    }
    return nullptr;
}

DBMSTuple* DBMSFindTupleByKey(const DBMSTable* table, const char* key)
{
    return DBMSFindTuple(table, key, 0);
}

int32_t DBMSIsVisible(const DBMSAttribute* attribute)
{
    if (!IsStrHashKey(attribute->props, "visible")) return 1;
    return std::strcmp(reinterpret_cast<const char*>(GetStrHash(attribute->props, "visible")),
                       "false") != 0;
}

int32_t DBMSIsReadOnly(const DBMSAttribute* attribute)
{
    if (!IsStrHashKey(attribute->props, "access")) return 0;
    return std::strcmp(reinterpret_cast<const char*>(GetStrHash(attribute->props, "access")),
                       "read-only") == 0;
}

// ---- Cells ----

intptr_t DBMSGetValue(const DBMSTuple* tuple, int32_t column)
{
    if (column < 0 || static_cast<size_t>(column) >= tuple->values.size()) {
        ZR_ERROR("ERROR", "index out of bounds");
        return 0;
    }
    return tuple->values[column];
}

int32_t DBMSGetStr(const DBMSTable* table, const DBMSTuple* tuple, const char* name,
                   const char** out)
{
    int32_t column = FindColumn(table, name, Group::Str);
    if (column < 0 || static_cast<size_t>(column) >= tuple->values.size()) return 0;
    *out = reinterpret_cast<const char*>(tuple->values[column]);
    return 1;
}

int32_t DBMSGetInt(const DBMSTable* table, const DBMSTuple* tuple, const char* name, int32_t* out)
{
    int32_t column = FindColumn(table, name, Group::Int);
    if (column < 0 || static_cast<size_t>(column) >= tuple->values.size()) return 0;
    *out = static_cast<int32_t>(tuple->values[column]);
    return 1;
}

int32_t DBMSGetFloat(const DBMSTable* table, const DBMSTuple* tuple, const char* name, double* out)
{
    int32_t column = FindColumn(table, name, Group::Float);
    if (column < 0 || static_cast<size_t>(column) >= tuple->values.size()) return 0;
    auto* box = reinterpret_cast<const double*>(tuple->values[column]);
    if (box == nullptr) return 0;
    *out = *box;
    return 1;
}

void DBMSPutStr(const DBMSTable* table, DBMSTuple* tuple, const char* name, const char* text)
{
    for (int32_t c = FindColumn(table, name, Group::Str); c >= 0;
         c = FindColumn(table, name, Group::Str, c + 1)) {
        intptr_t& cell = Cell(tuple, c);
        std::free(reinterpret_cast<char*>(cell));
        cell = reinterpret_cast<intptr_t>(Copy(text));
    }
}

void DBMSPutInt(const DBMSTable* table, DBMSTuple* tuple, const char* name, int32_t value)
{
    for (int32_t c = FindColumn(table, name, Group::Int); c >= 0;
         c = FindColumn(table, name, Group::Int, c + 1))
        Cell(tuple, c) = value;
}

void DBMSPutFloat(const DBMSTable* table, DBMSTuple* tuple, const char* name, double value)
{
    for (int32_t c = FindColumn(table, name, Group::Float); c >= 0;
         c = FindColumn(table, name, Group::Float, c + 1)) {
        intptr_t& cell = Cell(tuple, c);
        std::free(reinterpret_cast<double*>(cell));
        cell = reinterpret_cast<intptr_t>(Box(value));
    }
}

// ---- Removal ----

void DBMSMarkTupleDeleted(DBMSTuple* tuple) { tuple->deleted = 1; }

void DBMSPurgeDeletedTuples(DBMSTable* table)
{
    size_t kept = 0;
    for (DBMSTuple* tuple : table->tuples) {
        if (tuple->deleted)
            DBMSDeleteTuple(tuple, table);
        else
            table->tuples[kept++] = tuple;
    }
    table->tuples.resize(kept);
}

void DBMSDeleteTuple(DBMSTuple* tuple, const DBMSTable* table)
{
    if (tuple == nullptr) return;
    for (size_t i = 0; i < tuple->values.size() && i < table->schema.size(); i++)
        if (IsOwnedType(table->schema[i]->type))
            std::free(reinterpret_cast<void*>(tuple->values[i]));
    delete tuple;
}

void DBMSDeleteAttribute(DBMSAttribute* attribute)
{
    if (attribute == nullptr) return;
    std::free(attribute->type);
    std::free(attribute->name);
    FreeOwnedTexts(attribute->props);
    std::free(attribute);
}

void DBMSDeleteTable(DBMSTable* table)
{
    if (table == nullptr) return;
    for (DBMSTuple* tuple : table->tuples) DBMSDeleteTuple(tuple, table);
    for (DBMSAttribute* attribute : table->schema) DBMSDeleteAttribute(attribute);
    std::free(table->name);
    delete table;
}

void DBMSDeleteDb(DBMSDatabase* database)
{
    if (database == nullptr) return;
    for (DBMSTable* table : database->tables) DBMSDeleteTable(table);
    std::free(database->path);
    std::free(database->packageName);
    FreeOwnedTexts(database->attributes);
    delete database;
}

// ---- Reading ----

namespace {

// Builds a DBMSDatabase from what the shared reader finds.
class DbmsBuilder : public DbTextSink {
public:
    explicit DbmsBuilder(DBMSDatabase* database) : db_(database) { }

    void Translation(uint8_t fileChar, uint8_t memoryChar) override
    {
        db_->translations.push_back(fileChar);
        db_->translations.push_back(memoryChar);
    }
    void Package(const char* name) override
    {
        std::free(db_->packageName);
        db_->packageName = Copy(name);
    }
    void Command(const char* name, const char* value) override { BuildDbAttribute(name, value); }
    void ScrambledSection() override { BuildDbAttribute("Crypt", "true"); }
    void Table(const char* name, int32_t sizeHint,
               const std::vector<DbSchemaEntry>& schema) override
    {
        table_ = DBMSNewTable(db_, name, sizeHint);
        schema_ = &schema;
        for (const DbSchemaEntry& entry : schema) {
            DBMSAttribute* attribute =
                DBMSNewAttribute(table_, entry.type.c_str(), entry.name.c_str());
            for (const auto& prop : entry.props)
                DBMSPutAttributeProp(attribute, prop.first.c_str(), prop.second.c_str());
        }
    }
    void TupleBegin() override { tuple_ = DBMSAppendTuple(table_); }
    void Value(const char*, int32_t, const DbSchemaEntry& entry, const DbValue& value,
               int32_t) override
    {
        // A value the reader could not take is missing: the cells before this one are filled
        // with empty values of their types, so that every cell stays in its own column.
        size_t column = static_cast<size_t>(&entry - schema_->data());
        if (column >= schema_->size() || column < tuple_->values.size()) return;
        while (tuple_->values.size() < column)
            tuple_->values.push_back(EmptyCell((*schema_)[tuple_->values.size()].type));
        const std::string& type = entry.type;
        intptr_t cell = 0;
        if (type == "STR" || type == "TABLE")
            cell = reinterpret_cast<intptr_t>(Copy(value.text));
        else if (type == "FLOAT" || type == "MONEY")
            cell = reinterpret_cast<intptr_t>(Box(value.number));
        else if (type == "INT")
            cell = value.integer;
        else if (type == "BOOL")
            cell = std::strcmp(value.text, "false") != 0 && std::strcmp(value.text, "0") != 0;
        tuple_->values.push_back(cell);
    }

private:
    static intptr_t EmptyCell(const std::string& type)
    {
        if (type == "STR" || type == "TABLE") return reinterpret_cast<intptr_t>(Copy(""));
        if (type == "FLOAT" || type == "MONEY") return reinterpret_cast<intptr_t>(Box(0.0));
        return 0;
    }

    void BuildDbAttribute(const char* name, const char* value)
    {
        if (!std::strcmp(name, "DoCrypt")) {
            DBMSPutDbAttribute(db_, "Crypt", value);
        } else if (IsDeveloper() && !std::strcmp(name, "DeCrypt") && !std::strcmp(value, "true")) {
            DBMSPutDbAttribute(db_, "Crypt", "false");
            decryptRequested_ = true;
        } else if (!std::strcmp(name, "Crypt") && !std::strcmp(value, "true") &&
                   decryptRequested_) {
            return;
        } else {
            DBMSPutDbAttribute(db_, name, value);
        }
    }

    DBMSDatabase* db_;
    DBMSTable* table_ = nullptr;
    DBMSTuple* tuple_ = nullptr;
    const std::vector<DbSchemaEntry>* schema_ =
        nullptr;  // the schema the reader's entries belong to
    bool decryptRequested_ = false;
};

}  // namespace

DBMSDatabase* DBMSOpenDb(const char* path, int32_t* faults)
{
    if (faults) *faults = 0;
    FILE* file = FOpenStd(path, "rb");
    if (file == nullptr) return nullptr;
    DBMSDatabase* database = DBMSMakeDb(path);
    static std::string scannedName;  // the scanner keeps the name for its reports
    scannedName = path;
    ScanBegin(scannedName.c_str());
    ClearScanKey();
    DbmsBuilder builder(database);
    int32_t reported = 0;
    auto unwound = WithRecoveryPoint([&] { reported = ReadDbText(file, &builder); });
    FClose(file);
    if (faults) *faults = unwound ? 1 : reported;
    if (unwound) {
        DBMSDeleteDb(database);
        return nullptr;
    }
    return database;
}
