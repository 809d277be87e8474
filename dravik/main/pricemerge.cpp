// The price database's carry-over from a previous installation.
#include "dravik/main/pricemerge.h"

#include <memory>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/dbms/dbms.h"

ZR_SOURCE_NAME("dravik/main/pricemerge");

namespace {

constexpr const char kTable[] = "PriceList";

struct DbFree {
    void operator()(DBMSDatabase* database) const { DBMSDeleteDb(database); }
};
using DbPtr = std::unique_ptr<DBMSDatabase, DbFree>;

std::string InFolder(const char* folder, const char* name)
{
    return std::string(folder ? folder : "") + "/" + name;
}

std::vector<DBMSTable*> PriceTables(const DBMSDatabase* database)
{
    std::vector<DBMSTable*> out;
    for (DBMSTable* table : database->tables)
        if (table && table->name && std::string(table->name) == kTable) out.push_back(table);
    return out;
}

const char* Key(const DBMSTuple* tuple)
{
    if (!tuple || tuple->values.empty()) return nullptr;
    return reinterpret_cast<const char*>(tuple->values[0]);
}

// The old row with the key in any of the old tables.
const DBMSTuple* FindOld(const std::vector<DBMSTable*>& tables, const char* key,
                         const DBMSTable** owner)
{
    for (const DBMSTable* table : tables)
        if (const DBMSTuple* tuple = DBMSFindTupleByKey(table, key)) {
            *owner = table;
            return tuple;
        }
    return nullptr;
}

}  // namespace

DravikMergeResult DravikMergePriceDbIn(const char* folder)
{
    DravikMergeResult result;
    std::string oldPath = InFolder(folder, "price.db.old");
    std::string newPath = InFolder(folder, "price.db");
    result.backupPath = InFolder(folder, "price.bak");
    if (!FileExists(oldPath.c_str())) return result;
    DbPtr old(DBMSOpenDb(oldPath.c_str()));
    if (!old) return result;
    std::vector<DBMSTable*> oldTables = PriceTables(old.get());
    bool usable = !oldTables.empty() && DBMSHasAttribute(oldTables[0], "comment") &&
                  DBMSHasAttribute(oldTables[0], "price");
    if (!usable) {
        old.reset();
        result.status = kMergeNotUsable;
        if (RenameFile(oldPath.c_str(), result.backupPath.c_str()))
            result.messageKey = "DravikMergeDBError1";
        else
            result.messageKey = FileExists(result.backupPath.c_str()) ? "DravikMergeDBError2"
                                                                      : "DravikMergeDBError3";
        return result;
    }
    // Without the new database the old one is the only copy of the user's prices: it stays. So
    // it does when the new one read only in part (a merge would write the part back) or holds
    // no price table to take the prices.
    int32_t faults = 0;
    DbPtr fresh(DBMSOpenDb(newPath.c_str(), &faults));
    if (!fresh || faults) {
        result.status = kMergeNewUnread;
        return result;
    }
    std::vector<DBMSTable*> newTables = PriceTables(fresh.get());
    if (newTables.empty()) {
        result.status = kMergeNoPriceTable;
        return result;
    }
    for (DBMSTable* table : newTables)
        for (DBMSTuple* tuple : table->tuples) {
            if (tuple->deleted) continue;
            const char* key = Key(tuple);
            const DBMSTable* oldTable = nullptr;
            const DBMSTuple* oldRow = key ? FindOld(oldTables, key, &oldTable) : nullptr;
            if (!oldRow) continue;
            const char* comment = nullptr;
            double price = 0;
            if (DBMSGetStr(oldTable, oldRow, "comment", &comment) && comment)
                DBMSPutStr(table, tuple, "comment", comment);
            if (DBMSGetFloat(oldTable, oldRow, "price", &price))
                DBMSPutFloat(table, tuple, "price", price);
            result.changed++;
        }
    for (const DBMSTable* oldTable : oldTables)
        for (const DBMSTuple* oldRow : oldTable->tuples) {
            if (oldRow->deleted) continue;
            const char* key = Key(oldRow);
            const char* comment = nullptr;
            double price = 0;
            if (!key || !DBMSGetStr(oldTable, oldRow, "comment", &comment) || !comment ||
                !DBMSGetFloat(oldTable, oldRow, "price", &price))
                continue;
            // Added to each table before the first that has the article.
            for (DBMSTable* table : newTables) {
                if (DBMSFindTupleByKey(table, key)) break;
                DBMSTuple* added = DBMSAppendTuple(table);
                DBMSPutStr(table, added, "article", key);
                DBMSPutStr(table, added, "comment", comment);
                DBMSPutFloat(table, added, "price", price);
                result.changed++;
            }
        }
    // The old file goes only once the new one holds what it carried.
    if (result.changed && !DBMSSaveDb(fresh.get())) {
        result.status = kMergeWriteFailed;
        return result;
    }
    fresh.reset();
    old.reset();
    RemoveFile(oldPath.c_str());
    result.status = kMergeDone;
    return result;
}

void DravikMergePriceDb(const char* folder)
{
    DravikMergeResult result = DravikMergePriceDbIn(folder);
    if (result.status != kMergeNotUsable || !result.messageKey) return;
    const char* format = GetRs("DravikMain", result.messageKey);
    // The text's one "%s" is the path of price.bak; no other directive is taken as one.
    std::string f = format && *format ? format : result.messageKey;
    size_t at = f.find("%s");
    std::string shown =
        at == std::string::npos ? f : f.substr(0, at) + result.backupPath + f.substr(at + 2);
    ZrDoNoticeCaption("DravikMain", nullptr, GetRs("DravikMain", "DravikSystem"), shown.c_str(), 3,
                      1, "\"Continue\"", "_nil", "_nil");
}
