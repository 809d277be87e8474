// Language settings: where each language's settings files are found (the user's copy first,
// then the installed one, then the languages of its inheritance list and "default"), the
// per-language caches of the five kinds, and the collation of "sort.res" with the comparison
// and case mappings built on it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

enum {
    kLangPathSize = 260
};

// Collation record of one language.
struct SortSettings {
    int32_t nextWeight;
    uint8_t weights[256];
    uint8_t letters[256];
    uint8_t lower[256];
    uint8_t upper[256];
};

// The letters table of the current collation (256 flags).
extern const uint8_t* LangLetterTable;

int32_t LoadLanguageSettings(const char* language);
int32_t LoadLangSortSettings(const char* language);
int32_t LoadSortSettings(const char* path);
void FreeSortCache();
const SortSettings* GetSortSettings();  // the current record, null before the first load

char* MakeLangName(char* buffer, const char* language);  // buffer: kLangPathSize bytes
// A language's name becomes the name of its folder and files: it holds only letters, digits, "_"
// and "-", at least one and at most kLanguageNameMax of them, and is no device's name.
// Languages whose names differ only in letter case share their folder: they are one.
enum {
    kLanguageNameMax = 32
};
enum LanguageNameFault {
    kLanguageNameOk = 0,
    kLanguageNameBad,      // empty, or a letter it may not hold
    kLanguageNameTooLong,  // over kLanguageNameMax letters
    kLanguageNameDevice,   // a name the system keeps for a device (con, nul, com1 ...)
};
LanguageNameFault CheckLanguageName(const char* name);
bool SameLanguageName(const char* a, const char* b);
// 1 when the program can be shown in the language: it has a settings folder of its own, the
// user's or the installation's, with its inheritance list ("default" needs only the folder). A
// language without one only borrows those of its inheritance list and "default"; one whose
// folder holds number, money and date settings alone is a print language only.
int32_t IsLanguageInstalled(const char* language);
char* GetLangUserFolderPath(char* buffer, const char* language);
char* GetLangHomeFolderPath(char* buffer, const char* language, const char* homeFolder);

int CompareLangOrder(const char* a, const char* b);
char LangToLower(char c);
char* LangStrToLower(char* destination, const char* text);
char* LangStrToUpper(char* destination, const char* text);
char* LangCapitalize(char* destination, const char* text);

// ---- The search shared by the five kinds ----

// Tries one settings file; cacheKey is the language being loaded, whose record it becomes.
typedef int32_t (*LangFileTryFn)(const char* path, const char* cacheKey);
// The search for one kind's file of a language; sourceFile names the kind in overrun reports.
int32_t LoadLangSettingsFile(const char* language, const char* fileName, LangFileTryFn tryFile,
                             const char* sourceFile);
// ScanBegin on the path, then the file opened for reading (null when it cannot be).
FILE* OpenLangSettingsFile(const char* path);
void CloseLangSettingsFile(FILE* file);
// The language of a settings file's path: the name of the folder that holds it (the key of the
// single-file tries LoadSortSettings and its twins).
char* LangKeyOfPath(char* buffer, const char* path);  // buffer: kLangPathSize bytes

// One kind's records by language, owned for the run, and the current one.
template <class Record, void (*FreeRecord)(Record*)> class LangSettingsCache {
public:
    Record* current = nullptr;

    Record* Find(const char* key) const
    {
        auto it = records_.find(key);
        return it == records_.end() ? nullptr : it->second.get();
    }
    void Put(const char* key, Record* record)
    {
        records_[key] = std::unique_ptr<Record, Free>(record);
    }
    void Clear()
    {
        current = nullptr;
        records_.clear();
    }

private:
    struct Free {
        void operator()(Record* record) const { FreeRecord(record); }
    };
    std::map<std::string, std::unique_ptr<Record, Free>, std::less<>> records_;
};

// Trying one file of a kind: the cached record of the key becomes current without opening the
// file; else the file is read into a new record. 1 when a record of the key is current.
template <class Record, void (*FreeRecord)(Record*)>
int32_t TryLangSettings(LangSettingsCache<Record, FreeRecord>& cache, const char* path,
                        const char* cacheKey, Record* (*make)(), void (*read)(Record*, FILE*))
{
    if (Record* cached = cache.Find(cacheKey)) {
        cache.current = cached;
        return 1;
    }
    FILE* file = OpenLangSettingsFile(path);
    if (!file) return 0;
    Record* record = make();
    try {
        read(record, file);
    } catch (...) {
        // A report that unwinds leaves neither the file open nor the record behind.
        FreeRecord(record);
        CloseLangSettingsFile(file);
        throw;
    }
    cache.Put(cacheKey, record);
    cache.current = record;
    CloseLangSettingsFile(file);
    return 1;
}
