// A small program for the end-to-end tests: a table database file read by the kernel's own
// table-database reader, one table's tuples written to a text file, one line a tuple: the
// attributes' names and values, "name=value" separated by tabs (integers and floats as numbers).
// Exit code 0 when the file and the table were read, 1 otherwise; reports go to the error stream.
//   dbread DATABASE TABLE OUTPUT
#include <windows.h>

#include <cstdio>
#include <string>

#include "kernel/basic/error.h"
#include "kernel/dbms/dbms.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\dbread.exe";

// A report is written to the error stream and answered with its first button.
const char* PrintReport(const char*, const char*, const char* text, int32_t, int32_t,
                        const char* first, const char*, const char*)
{
    std::fprintf(stderr, "report: %s\n", text ? text : "");
    return first;
}

std::string Read(const char* path, const char* name)
{
    DBMSDatabase* db = DBMSOpenDb(path);
    const DBMSTable* table = db ? DBMSFindTable(db, name) : nullptr;
    if (!table) {
        if (db) DBMSDeleteDb(db);
        return std::string();
    }
    std::string text;
    for (const DBMSTuple* tuple : table->tuples) {
        if (tuple->deleted) continue;
        std::string line;
        for (const DBMSAttribute* a : table->schema) {
            const std::string type = a->type ? a->type : "";
            std::string value;
            if (type == "INT") {
                int32_t n = 0;
                if (DBMSGetInt(table, tuple, a->name, &n)) value = std::to_string(n);
            } else if (type == "FLOAT") {
                double x = 0;
                if (DBMSGetFloat(table, tuple, a->name, &x)) value = std::to_string(x);
            } else {
                const char* s = nullptr;
                if (DBMSGetStr(table, tuple, a->name, &s) && s) value = s;
            }
            line += (line.empty() ? "" : "\t") + std::string(a->name) + "=" + value;
        }
        text += line + "\n";
    }
    DBMSDeleteDb(db);
    return text.empty() ? std::string("\n") : text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return 1;
    SetErrorNoticeFunction(&PrintReport);
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    SetErrorLogDir(temp);
    // The reader asks the program's installation entry, as the program's own reading does.
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
    const std::string text = Read(argv[1], argv[2]);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kAppPaths);
    if (text.empty()) return 1;
    FILE* out = std::fopen(argv[3], "wb");
    if (!out) return 1;
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && ok ? 0 : 1;
}
