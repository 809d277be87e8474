// Writing an editable database back to its text form, the editor's current database, the
// databases offered for editing, and the tab-separated export of a table.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/quit.h"
#include "kernel/dbms/compiled.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"

ZR_SOURCE_NAME("kernel/dbms/dbsave");

namespace {

// One write: the file, whether the table section is being scrambled, and whether all went well.
struct DbWriter {
    FILE* file;
    bool scrambling;
    bool failed;
    uint8_t writeTable[256];

    void Text(const char* text)
    {
        for (const char* p = text; *p; p++) Byte(static_cast<uint8_t>(*p));
    }
    void Byte(uint8_t c)
    {
        if (scrambling) c ^= kDbCryptKey;
        if (std::fputc(c, file) == EOF) failed = true;
    }
    template <class... Args> void Format(const char* format, Args... args)
    {
        char buffer[3000];
        mSafeSPrintf(buffer, format, args...);
        Text(buffer);
    }
    void StrValue(const char* text)
    {
        Byte('"');
        for (const char* p = text ? text : ""; *p; p++) {
            uint8_t c = writeTable[static_cast<uint8_t>(*p)];
            if (c == '"' || c == '\\') Byte('\\');
            Byte(c);
        }
        Byte('"');
    }
};

void WriteTranslations(DbWriter& w, const DBMSDatabase* database)
{
    if (database->translations.size() < 2) return;
    w.Text("(STRING-TRANSLATIONS");
    for (size_t i = 0; i + 1 < database->translations.size(); i += 2) {
        int first = database->translations[i] & 0xFF;
        int second = database->translations[i + 1] & 0xFF;
        if (first == '\\')
            w.Format("\n ('\\%c' ", first);
        else
            w.Format("\n ('%c' ", first);
        w.Format("'\\%03o')", second);
    }
    w.Text(")\n\n");
}

// The entries of a text map in name order, so that the same database is always written alike.
std::vector<const StrHashEntry*> SortedEntries(const StrHash* table)
{
    std::vector<const StrHashEntry*> entries;
    for (int b = 0; b <= table->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next)
            entries.push_back(e);
    std::sort(entries.begin(), entries.end(), [](const StrHashEntry* a, const StrHashEntry* b) {
        return std::strcmp(a->key, b->key) < 0;
    });
    return entries;
}

void WriteAttributes(DbWriter& w, const StrHash* table)
{
    for (const StrHashEntry* e : SortedEntries(table))
        w.Format("@%s %s\n", e->key, reinterpret_cast<const char*>(e->value));
}

void WriteTable(DbWriter& w, const DBMSTable* table)
{
    w.Format("\n((TABLE %s)\n", table->name);
    w.Text(" (SCHEMA (");
    for (size_t i = 0; i < table->schema.size(); i++) {
        const DBMSAttribute* attribute = table->schema[i];
        if (i > 0) w.Text("\n          ");
        w.Format("(%s %s", attribute->type, attribute->name);
        for (const StrHashEntry* e : SortedEntries(attribute->props))
            w.Format(" (%s %s)", e->key, reinterpret_cast<const char*>(e->value));
        w.Text(")");
    }
    w.Text("))\n");
    int32_t count = static_cast<int32_t>(table->tuples.size());
    w.Format(" (SIZE %d)\n", count > 2 ? count : 2);
    w.Text(" (TUPLES");
    for (const DBMSTuple* tuple : table->tuples) {
        w.Text("\n  (");
        for (size_t c = 0; c < tuple->values.size() && c < table->schema.size(); c++) {
            if (c > 0) w.Text(" ");
            const char* type = table->schema[c]->type;
            intptr_t cell = tuple->values[c];
            if (!std::strcmp(type, "STR")) {
                w.StrValue(reinterpret_cast<const char*>(cell));
            } else if (!std::strcmp(type, "FLOAT") || !std::strcmp(type, "MONEY")) {
                w.Format("%.12g", cell ? *reinterpret_cast<const double*>(cell) : 0.0);
            } else if (!std::strcmp(type, "INT")) {
                w.Format("%d", static_cast<int32_t>(cell));
            } else if (!std::strcmp(type, "BOOL")) {
                w.Text(cell ? "true" : "false");
            } else if (!std::strcmp(type, "TABLE")) {
                w.Text(cell ? reinterpret_cast<const char*>(cell) : "");
            }
        }
        w.Text(")");
    }
    w.Text("))\n");
}

DbPriceStaleFn priceStale = nullptr;

// A temporary name in the database's own folder, so that the finished file replaces the old one
// in one step on the same volume.
std::string TempPathBeside(const char* path) { return std::string(path) + ".tmp"; }

}  // namespace

int32_t DBMSWriteDbFile(DBMSDatabase* database, int32_t reload)
{
    if (database == nullptr) return 0;
    if (reload) RemoveCompiledDb(database->path);
    std::string temp = TempPathBeside(database->path);
    DbWriter w {nullptr, false, false, {}};
    for (int i = 0; i < 256; i++) w.writeTable[i] = static_cast<uint8_t>(i);
    for (size_t i = 0; i + 1 < database->translations.size(); i += 2)
        w.writeTable[database->translations[i + 1] & 0xFF] =
            static_cast<uint8_t>(database->translations[i]);

    w.file = FOpenStd(temp.c_str(), "wb");
    bool written = false;
    if (w.file) {
        WriteTranslations(w, database);
        w.Format("/%s\n", database->packageName ? database->packageName : "");
        WriteAttributes(w, database->attributes);
        const char* crypt = DBMSGetDbAttribute(database, "Crypt");
        if (crypt && !std::strcmp(crypt, "true")) w.scrambling = true;
        for (const DBMSTable* table : database->tables) WriteTable(w, table);
        bool closed = FClose(w.file) == 0;
        written = !w.failed && closed && ZrReplaceFile(temp.c_str(), database->path);
    }
    if (!written) {
        RemoveFile(temp.c_str());
        ZrDoErrorUnlessIgnoredF("ERROR", kZrSourceName, __LINE__, "Can't save database");
    } else {
        database->modified = 0;
    }
    if (reload) {
        if (database->packageName && GetDbPkgHooks().reload)
            GetDbPkgHooks().reload(database->packageName);
        if (priceStale) priceStale();
    }
    return written ? 1 : 0;
}

void SetDbPriceStaleHook(DbPriceStaleFn stale) { priceStale = stale; }

int32_t DBMSSaveDb(DBMSDatabase* database) { return DBMSWriteDbFile(database, 1); }
int32_t DBMSWriteDb(DBMSDatabase* database) { return DBMSWriteDbFile(database, 0); }

int32_t DBMSSaveAndReopenDb(DBMSDatabase* database)
{
    if (!DBMSWriteDbFile(database, 0)) return 0;
    RemoveCompiledDb(database->path);
    OpenDataBase(database->path);
    return 1;
}

void DBMSRewriteDbFile(const char* path, int32_t reload)
{
    DBMSDatabase* database = DBMSOpenDb(path);
    if (database == nullptr) return;
    if (reload)
        DBMSSaveDb(database);
    else
        DBMSWriteDb(database);
    DBMSDeleteDb(database);
}

// ---- Current database ----

namespace {
DBMSDatabase* currentDb = nullptr;
char* currentTableName = nullptr;
strseq* editablePkgs = nullptr;
strseq* editableLabels = nullptr;
strseq* editablePaths = nullptr;
}  // namespace

void DBMSLoadCurrentDB(const char* path)
{
    DBMSDeleteCurrentDb();
    currentDb = DBMSOpenDb(path);
    if (currentDb) {
        zprintf("DBMSLoadCurrentDB: gCurrentDb %#llx\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(currentDb)));
        return;
    }
    static int32_t once = 0;
    if (once == 0)
        ZrDoErrorF("ERROR", "kernel/dbms/current", 65, &once, "Can't open the database: %s", path);
}

void DBMSDeleteCurrentDb()
{
    zprintf("DBMSDeleteCurrentDb: gCurrentDb %#llx\n",
            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(currentDb)));
    DBMSDeleteDb(currentDb);
    currentDb = nullptr;
}

DBMSDatabase* DBMSGetCurrentDb() { return currentDb; }
const char* DBMSGetCurrentTableName() { return currentTableName; }

void DBMSSetCurrentTableName(const char* name)
{
    if (name == currentTableName) return;
    std::free(currentTableName);
    currentTableName = name ? strdup(name) : nullptr;
}

DBMSTable* DBMSGetCurrentTable() { return DBMSFindTable(currentDb, currentTableName); }

namespace {
// A cell of the export: a tab or a line end inside a text would break the row, so they become
// blanks.
void PutExportText(std::string& out, const char* text)
{
    for (const char* p = text ? text : ""; *p; p++)
        out += (*p == '\t' || *p == '\n' || *p == '\r') ? ' ' : *p;
}
}  // namespace

void DBMSWriteCurrentTable(FILE* file)
{
    if (currentDb == nullptr || currentTableName == nullptr) return;
    std::string out;
    for (const DBMSTable* table : currentDb->tables) {
        if (std::strcmp(table->name, currentTableName)) continue;
        for (const DBMSTuple* tuple : table->tuples) {
            for (size_t c = 0; c < tuple->values.size() && c < table->schema.size(); c++) {
                if (c > 0) out += '\t';
                const char* type = table->schema[c]->type;
                intptr_t cell = tuple->values[c];
                char number[64];
                if (!std::strcmp(type, "STR")) {
                    const char* text = reinterpret_cast<const char*>(cell);
                    if (text && text[0] == '@' && currentDb->packageName)
                        text = GetRs(currentDb->packageName, text + 1);
                    PutExportText(out, text);
                } else if (!std::strcmp(type, "FLOAT") || !std::strcmp(type, "MONEY")) {
                    // In full: "%g" would turn 1234567.5 into 1.23457e+06.
                    std::snprintf(number, sizeof number, "%.12g",
                                  cell ? *reinterpret_cast<const double*>(cell) : 0.0);
                    out += number;
                } else if (!std::strcmp(type, "INT") || !std::strcmp(type, "BOOL")) {
                    std::snprintf(number, sizeof number, "%d", static_cast<int32_t>(cell));
                    out += number;
                } else if (!std::strcmp(type, "TABLE")) {
                    PutExportText(out, reinterpret_cast<const char*>(cell));
                }
            }
            out += '\n';
        }
    }
    if (file == stdout || file == stderr)
        zprintf("%s", out.c_str());
    else
        std::fputs(out.c_str(), file);
}

int32_t DBMSExportCurrentTable(const char* path)
{
    FILE* file = FOpenStd(path, "w");
    if (file == nullptr) {
        ZR_ERROR("ERROR", "%s %s", GetRs("ZR", "DBMSCantExportToFileError"), path);
        return 0;
    }
    DBMSWriteCurrentTable(file);
    FClose(file);
    return 1;
}

// ---- Databases offered for editing ----

void RegisterEditableDb(const char* packageName, const char* label, const char* path)
{
    static bool quitCallbackPut = false;
    if (!quitCallbackPut) {
        quitCallbackPut = true;
        PutQuitCallback(&DeleteEditableDbs);
    }
    if (editablePkgs == nullptr) {
        editablePkgs = NewStrSeq(4);
        editableLabels = NewStrSeq(4);
        editablePaths = NewStrSeq(4);
    }
    for (int i = editablePkgs->first; i <= editablePkgs->last; i++)
        if (!std::strcmp(GetStrSeq(editablePkgs, i), packageName) &&
            !std::strcmp(GetStrSeq(editableLabels, i), label) &&
            !std::strcmp(GetStrSeq(editablePaths, i), path))
            return;
    AppendStrSeq(editablePkgs, packageName);
    AppendStrSeq(editableLabels, label);
    AppendStrSeq(editablePaths, path);
}

void DeleteEditableDbs()
{
    for (strseq** list : {&editablePkgs, &editableLabels, &editablePaths}) {
        if (*list) DeleteStrSeq(*list);
        *list = nullptr;
    }
    DBMSDeleteCurrentDb();
}

int32_t CountEditableDbs() { return editablePkgs ? CountSeq(editablePkgs) : 0; }

namespace {
const char* EditableAt(const strseq* list, int32_t index)
{
    if (list == nullptr || index < 0 || index >= CountSeq(list)) return nullptr;
    return GetStrSeq(list, list->first + index);
}
}  // namespace

const char* GetEditableDbPackage(int32_t index) { return EditableAt(editablePkgs, index); }
const char* GetEditableDbLabel(int32_t index) { return EditableAt(editableLabels, index); }
const char* GetEditableDbPath(int32_t index) { return EditableAt(editablePaths, index); }
