// Our own velkmso.dll: the six base entries the program's binding requires and the four
// spreadsheet entries the price-list import calls. A connection reads its workbook file itself
// (libs/velkmso/xlsbook.h); no spreadsheet program is started or needed. The other spreadsheet
// entries of the maker's library (writing, formatting, printing, pictures) are not offered.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "libs/velkmso/xlsbook.h"

#define VELKMSO_ENTRY extern "C" __declspec(dllexport)

namespace {

constexpr int32_t kLibraryVersion = 201;  // major 2, as the program's binding requires

struct Connection {
    bool hasBook = false;
    velkmso::XlsSheet sheet;
};

std::map<int32_t, Connection>& Connections()
{
    static std::map<int32_t, Connection> connections;
    return connections;
}
int32_t gNextConnection = 1;
std::string gUserHome;
void* gMainWindow = nullptr;
int32_t gDeveloper = 0;

Connection* Find(int32_t id)
{
    auto it = Connections().find(id);
    return it == Connections().end() ? nullptr : &it->second;
}

// Numbers are handed back as the user's locale writes them, as a spreadsheet program shows them.
char LocaleDecimalChar()
{
    char text[8] = "";
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, sizeof text) > 0 && text[0])
        return text[0];
    return '.';
}

char* CopyText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

VELKMSO_ENTRY int32_t GetDllVersion() { return kLibraryVersion; }
VELKMSO_ENTRY void SetMainWindowHandle(void* window) { gMainWindow = window; }
VELKMSO_ENTRY void SetIsDeveloper() { gDeveloper = 1; }
VELKMSO_ENTRY void SetUserHome(const char* folder) { gUserHome = folder ? folder : ""; }

// A vector of texts is a null-ended array of texts, all of this library's heap.
VELKMSO_ENTRY void DeleteStringVector(void* vectorAddress)
{
    if (!vectorAddress) return;
    char*** vector = static_cast<char***>(vectorAddress);
    if (*vector)
        for (char** text = *vector; *text; ++text) std::free(*text);
    std::free(*vector);
    *vector = nullptr;
}

VELKMSO_ENTRY void DeleteFloatVector(void* vectorAddress)
{
    if (!vectorAddress) return;
    double** vector = static_cast<double**>(vectorAddress);
    std::free(*vector);
    *vector = nullptr;
}

// A new connection; -1 when none can be made. The arguments (visible, reuse) mean nothing to a
// library that shows no spreadsheet program.
VELKMSO_ENTRY int32_t ZrExcelStart(int32_t, int32_t)
{
    if (gNextConnection == INT32_MAX) return -1;
    int32_t id = gNextConnection++;
    Connections()[id];
    return id;
}

VELKMSO_ENTRY int32_t ZrExcelEnd(int32_t id, int32_t) { return Connections().erase(id) ? 1 : 0; }

// Reads the workbook whole: 1 when it was read, else 0 and the connection has no workbook.
VELKMSO_ENTRY int32_t ZrExcelSetCurrentWorkbook(int32_t id, const char* path)
{
    Connection* c = Find(id);
    if (!c) return 0;
    c->hasBook = velkmso::ReadXlsFile(path, &c->sheet) == velkmso::kXlsOk;
    return c->hasBook ? 1 : 0;
}

// The texts of a column of the first worksheet from row first to row last (from 1): 1 and the
// vector, else 0 and no vector. The caller gives the vector back with DeleteStringVector.
VELKMSO_ENTRY int32_t ZrExcelReadColumn(int32_t id, const char* column, void* vectorAddress,
                                        int32_t first, int32_t last)
{
    if (!vectorAddress) return 0;
    char*** out = static_cast<char***>(vectorAddress);
    *out = nullptr;
    Connection* c = Find(id);
    int32_t index = velkmso::XlsColumnIndex(column);
    if (!c || !c->hasBook || index < 0) return 0;
    auto texts = velkmso::XlsReadColumn(c->sheet, index, first, last, LocaleDecimalChar());
    char** vector = static_cast<char**>(std::calloc(texts.size() + 1, sizeof(char*)));
    if (!vector) return 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        vector[i] = CopyText(texts[i]);
        if (!vector[i]) {
            DeleteStringVector(&vector);
            return 0;
        }
    }
    *out = vector;
    return 1;
}
