// The RGB colour database rgb.db.
#include "kernel/custom/surface/surfaceRGBDatabase.h"

#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/seq.h"
#include "kernel/dbms/dbms.h"

// Keeps a table of named colours in memory and writes it back to disk after each insert, change or
// delete. Two globals hold the state: the open database and a list of its category names, which is
// derived from the table and rebuilt on load, on insert and on delete. LoadRgbDatabase must run
// first; until then the lookups report nothing and the changes do nothing. Rows are addressed
// either by category and name or by their position among the live rows of a category.
ZR_SOURCE_NAME("kernel/custom/surface/surfaceRGBDatabase");

namespace {

constexpr const char* kTable = "rgb-values";

DBMSDatabase* gDb = nullptr;
strseq* gCategories = nullptr;

// Looked up afresh on each use, so no table pointer outlives a reload; callers must handle null.
DBMSTable* Table() { return gDb ? DBMSFindTable(gDb, kTable) : nullptr; }

std::string Text(const DBMSTable* table, const DBMSTuple* tuple, const char* column)
{
    const char* text = nullptr;
    return DBMSGetStr(table, tuple, column, &text) && text ? text : "";
}

int32_t Int(const DBMSTable* table, const DBMSTuple* tuple, const char* column)
{
    int32_t value = 0;
    return DBMSGetInt(table, tuple, column, &value) ? value : 0;
}

// Rows marked deleted match nothing, and a null text matches an empty column, which is how
// PutRgbColor stores a null category or name.
bool Is(const DBMSTable* table, const DBMSTuple* tuple, const char* column, const char* text)
{
    return !tuple->deleted && Text(table, tuple, column) == (text ? text : "");
}

DBMSTuple* FindEntry(const DBMSTable* table, const char* category, const char* name)
{
    if (!table) return nullptr;
    for (DBMSTuple* t : table->tuples)
        if (Is(table, t, "category", category) && Is(table, t, "name", name)) return t;
    return nullptr;
}

// The join is ambiguous: category "A" with name "B_C" and category "A_B" with name "C" both give
// "A_B_C". PutRgbColor therefore checks the key as well as the two columns.
std::string KeyOf(const char* category, const char* name)
{
    char key[1000];
    mSafeSPrintf(key, "%s_%s", category ? category : "", name ? name : "");
    return key;
}

DBMSDatabase* NewRgbDatabase(const char* path)
{
    // The path given here is the one Save later writes to; nothing reaches the disk in this
    // function.
    DBMSDatabase* db = DBMSNewDb("StdCommon", path);
    DBMSPutDbAttribute(db, "VERSION", "100");
    DBMSTable* table = DBMSNewTable(db, kTable, 4);
    const char* columns[][2] = {{"STR", "key"}, {"STR", "category"}, {"STR", "name"},
                                {"INT", "r"},   {"INT", "g"},        {"INT", "b"}};
    for (const auto& c : columns)
        DBMSPutAttributeProp(DBMSNewAttribute(table, c[0], c[1]), "visible", "false");
    return db;
}

// The user's data folder may not exist yet for a new user.
void Save()
{
    MakeParentDirs(gDb->path);
    DBMSWriteDb(gDb);
}

void RebuildCategories()
{
    // The same sequence is cleared and refilled, so the pointer GetRgbCategories gave out stays
    // current, but its elements change with each rebuild.
    if (!gCategories)
        gCategories = NewStrSeq(4);
    else
        ClearStrSeq(gCategories);
    const DBMSTable* table = Table();
    if (!table) return;
    for (const DBMSTuple* t : table->tuples) {
        if (t->deleted) continue;
        std::string category = Text(table, t, "category");
        if (!IsInStrSeq(gCategories, category.c_str())) AppendStrSeq(gCategories, category.c_str());
    }
}

}  // namespace

void GetRgbDatabasePath(char* buffer, size_t size)
{
    mSafeSPrintfN(buffer, size, "%s/rgb.db", GetUserDataDir());
}

void LoadRgbDatabase()
{
    // A second load drops the database in memory first; changes were already saved when they were
    // made.
    FreeRgbDatabase();
    char path[kPathBufSize];
    GetRgbDatabasePath(path, sizeof path);
    gDb = DBMSOpenDb(path);
    if (!gDb) gDb = NewRgbDatabase(path);
    RebuildCategories();
}

void FreeRgbDatabase()
{
    // The category list is not touched here; the next load rebuilds it.
    if (gDb) DBMSDeleteDb(gDb);
    gDb = nullptr;
}

int32_t HasRgbDatabase() { return gDb ? 1 : 0; }

const strseq* GetRgbCategories()
{
    if (!gCategories) gCategories = NewStrSeq(4);
    return gCategories;
}

int32_t PutRgbColor(const char* category, const char* name, int32_t r, int32_t g, int32_t b)
{
    DBMSTable* table = Table();
    if (!table) return 0;
    if (DBMSTuple* entry = FindEntry(table, category, name)) {
        // Only the components change, so neither the key nor the category list needs an update.
        DBMSPutInt(table, entry, "r", r);
        DBMSPutInt(table, entry, "g", g);
        DBMSPutInt(table, entry, "b", b);
    } else {
        // "A_B" of "A", "B" and of "A_", "B"... : one key may not stand for two entries.
        const std::string key = KeyOf(category, name);
        for (const DBMSTuple* t : table->tuples)
            if (!t->deleted && Text(table, t, "key") == key) {
                ZrDoNoticeRs("ZR", nullptr, "RGBColorKeyTakenLabel", kNoticeIconInfo, 1, "Continue",
                             "_nil", "_nil");
                return 0;
            }
        DBMSTuple* t = DBMSAppendTuple(table);
        DBMSPutStr(table, t, "key", key.c_str());
        DBMSPutStr(table, t, "category", category ? category : "");
        DBMSPutStr(table, t, "name", name ? name : "");
        DBMSPutInt(table, t, "r", r);
        DBMSPutInt(table, t, "g", g);
        DBMSPutInt(table, t, "b", b);
        RebuildCategories();
    }
    Save();
    return 1;
}

void DeleteRgbColor(const char* category, const char* name)
{
    DBMSTable* table = Table();
    if (!table) return;
    if (DBMSTuple* entry = FindEntry(table, category, name)) DBMSMarkTupleDeleted(entry);
    // Marking only hides the row; the purge takes it out of the table before the file is written
    // and the categories are collected again, so a category disappears with its last entry.
    DBMSPurgeDeletedTuples(table);
    Save();
    RebuildCategories();
}

int32_t CountRgbCategoryRows(const char* category)
{
    const DBMSTable* table = Table();
    if (!table || !category) return 1;
    int32_t rows = 1;
    for (const DBMSTuple* t : table->tuples)
        if (Is(table, t, "category", category)) rows++;
    return rows;
}

void GetRgbColorAt(const char* category, int32_t index, char* name, size_t size, int32_t* r,
                   int32_t* g, int32_t* b)
{
    const DBMSTable* table = Table();
    if (!table || !category || index < 1) return;
    int32_t n = 0;
    for (const DBMSTuple* t : table->tuples) {
        // The counter moves only on rows of the category, because the test before it
        // short-circuits. With rows A, B, A and index 2 of category A, the third row is taken.
        if (!Is(table, t, "category", category) || ++n != index) continue;
        if (name && size) {
            // Cut to leave room for the terminator: a size of 8 keeps 7 bytes of the name.
            const std::string text = Text(table, t, "name").substr(0, size - 1);
            std::memcpy(name, text.c_str(), text.size() + 1);
        }
        if (r) *r = Int(table, t, "r");
        if (g) *g = Int(table, t, "g");
        if (b) *b = Int(table, t, "b");
        return;
    }
}

int32_t FindRgbColorRow(const char* category, const char* name)
{
    const DBMSTable* table = Table();
    if (!table || !category) return 0;
    int32_t n = 0;
    for (const DBMSTuple* t : table->tuples) {
        if (!Is(table, t, "category", category)) continue;
        // Counts as GetRgbColorAt does, so the number returned can be passed there as the index
        // until a row is deleted.
        n++;
        if (Is(table, t, "name", name)) return n;
    }
    return 0;
}
