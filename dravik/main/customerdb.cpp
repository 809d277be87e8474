// The customer file.
#include "dravik/main/customerdb.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/dbms/dbms.h"

// Turns the customer file into a CustomerList and back. Loading opens the database, copies the
// texts of each live row and sorts the result. Saving first refuses a list with a repeated key,
// then fills a fresh database and has it take the place of the file. The key column is worked out
// from the first three texts at each save and is not read back, so the texts alone carry a
// customer.
ZR_SOURCE_NAME("dravik/main/customerdb");

namespace {

constexpr const char kMain[] = "DravikMain";
constexpr const char kTable[] = "CustomerTable";
// The file's columns: the key, then the entry's texts in their order.
const char* const kColumns[] = {"code",   "cust1",  "cust2",   "cust3", "deliv1",
                                "deliv2", "deliv3", "contact", "phone", "icon"};
// Counts the closing null, so a key keeps at most 499 chars.
constexpr size_t kKeySize = 500;

struct DbFree {
    void operator()(DBMSDatabase* database) const { DBMSDeleteDb(database); }
};
using DbPtr = std::unique_ptr<DBMSDatabase, DbFree>;

DbPtr NewCustomerDatabase(const char* path)
{
    DbPtr database(DBMSNewDb(kMain, path));
    DBMSPutDbAttribute(database.get(), "VERSION", "100");
    DBMSTable* table = DBMSNewTable(database.get(), kTable, 0);
    // Hidden from the table editor: the file is the customer dialog's.
    for (const char* column : kColumns)
        DBMSPutAttributeProp(DBMSNewAttribute(table, "STR", column), "visible", "false");
    return database;
}

}  // namespace

std::string DravikCustomerDbPath()
{
    char path[260];
    mSafeSPrintfN(path, sizeof path, "%s/customer.db", GetUserDataDir());
    return path;
}

std::string DravikCustomerKey(const CustomerEntry& entry)
{
    // "Berg", "Elm 1" and "555" give "Berg_Elm 1_555". Three empty texts give "__", so two blank
    // entries are duplicates too.
    std::string key = entry.text[0] + "_" + entry.text[1] + "_" + entry.text[2];
    // A key of exactly 500 chars is already too long: it is reported as 501 with its null and cut
    // to 499.
    if (key.size() >= kKeySize) {
        ZR_ERROR("ERROR", "mysprintf: buffer owerwrite, buf[%d] by %d char",
                 static_cast<int>(kKeySize), static_cast<int>(key.size() + 1));
        key.resize(kKeySize - 1);
    }
    return key;
}

void DravikSortCustomers(CustomerList* list)
{
    // Stable, so customers of the same name keep their order from one sort to the next.
    std::stable_sort(list->begin(), list->end(),
                     [](const CustomerEntry& a, const CustomerEntry& b) {
                         // std::string compares its chars as unsigned bytes.
                         return a.text[0] < b.text[0];
                     });
}

int32_t DravikFindDuplicateCustomer(const CustomerList& list)
{
    // The whole key counts, as it is written: a cut key is compared as written.
    std::set<std::string> seen;
    for (size_t i = 0; i < list.size(); ++i)
        if (!seen.insert(DravikCustomerKey(list[i])).second) return static_cast<int32_t>(i);
    return -1;
}

CustomerList DravikLoadCustomerDb()
{
    CustomerList list;
    list.reserve(10);
    DbPtr database(DBMSOpenDb(DravikCustomerDbPath().c_str()));
    const DBMSTable* table = database ? DBMSFindTable(database.get(), kTable) : nullptr;
    if (!table) return list;
    // The tuples belong to the database, which is freed on return; the texts are therefore copied
    // into the entry's strings.
    for (const DBMSTuple* tuple : table->tuples) {
        if (tuple->deleted) continue;
        CustomerEntry entry;
        // The key stands at kColumns[0], hence the i + 1: text[0] comes from "cust1" and text[8]
        // from "icon". The save uses the same pairing.
        for (int32_t i = 0; i < kCustomerEntryTexts; ++i) {
            const char* text = nullptr;
            // A value that cannot be had leaves that text empty; the customer is still listed.
            if (DBMSGetStr(table, tuple, kColumns[i + 1], &text) && text) entry.text[i] = text;
        }
        list.push_back(std::move(entry));
    }
    DravikSortCustomers(&list);
    return list;
}

int32_t DravikSaveCustomerDb(const CustomerList& list, ZrWidget parent)
{
    if (DravikFindDuplicateCustomer(list) >= 0) {
        ZrDoNoticeCaption(kMain, parent, GetRs(kMain, "CustomerDBError"),
                          GetRs(kMain, "CustomerDBCustomerExistsMulti"), 3, 1, GetRs(kMain, "Ok"),
                          nullptr, nullptr);
        return kCustomersDuplicate;
    }
    const std::string path = DravikCustomerDbPath();
    DbPtr database = NewCustomerDatabase(path.c_str());
    DBMSTable* table = DBMSFindTable(database.get(), kTable);
    for (const CustomerEntry& entry : list) {
        DBMSTuple* tuple = DBMSAppendTuple(table);
        DBMSPutStr(table, tuple, kColumns[0], DravikCustomerKey(entry).c_str());
        for (int32_t i = 0; i < kCustomerEntryTexts; ++i)
            DBMSPutStr(table, tuple, kColumns[i + 1], entry.text[i].c_str());
    }
    return DBMSSaveDb(database.get()) ? kCustomersSaved : kCustomersNotWritten;
}
