// Prints the columns of a workbook as velkmso.dll beside this program reads them, for the
// independent check with python3-xlrd: first "decimal<TAB>c", then "column<TAB>index<TAB>text"
// per text (bytes as the library gives them).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Each failure has its own exit code: 2 for missing arguments, 3 when the library does not load, 4
// when the workbook is not taken, 5 when a column is not read.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: xlsdump workbook.xls column...\n");
        return 2;
    }
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // A full path keeps Windows from searching other folders for the library.
    folder = folder.substr(0, folder.find_last_of("\\/"));
    HMODULE library = LoadLibraryA((folder + "\\velkmso.dll").c_str());
    if (!library) return 3;
    auto entry = [&](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(library, name));
    };
    auto start = reinterpret_cast<int32_t (*)(int32_t, int32_t)>(entry("ZrExcelStart"));
    auto end = reinterpret_cast<int32_t (*)(int32_t, int32_t)>(entry("ZrExcelEnd"));
    auto book =
        reinterpret_cast<int32_t (*)(int32_t, const char*)>(entry("ZrExcelSetCurrentWorkbook"));
    auto read = reinterpret_cast<int32_t (*)(int32_t, const char*, void*, int32_t, int32_t)>(
        entry("ZrExcelReadColumn"));
    auto del = reinterpret_cast<void (*)(void*)>(entry("DeleteStringVector"));
    // The point stays if the locale query fails.
    char decimal[8] = ".";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, sizeof decimal);
    std::printf("decimal\t%c\n", decimal[0]);
    int32_t id = start(1, 0);
    if (book(id, argv[1]) != 1) return 4;
    for (int a = 2; a < argc; ++a) {
        char** texts = nullptr;
        // Rows count from 1, and 65536 is the most an .xls sheet holds.
        if (read(id, argv[a], &texts, 1, 65536) != 1) return 5;
        // A null pointer ends the list; index 0 is row 1.
        for (int i = 0; texts[i]; ++i) std::printf("%s\t%d\t%s\n", argv[a], i, texts[i]);
        // The library made the list, so the library frees it.
        del(&texts);
    }
    end(id, 1);
    std::fflush(stdout);
    FreeLibrary(library);
    return 0;
}
