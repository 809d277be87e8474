// Resource-string packages and the per-language string tables.
#include "kernel/basic/rs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rschanges.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/basic/rs");

namespace {

// Lookups by a plain pointer must not allocate: the maps hash string views.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view> {}(s); }
};

struct FreeText {
    void operator()(char* text) const { free(text); }
};
using OwnedText = std::unique_ptr<char, FreeText>;

// One language's strings: composed key to an owned malloc text.
using StringTable = std::unordered_map<std::string, OwnedText, ViewHash, std::equal_to<>>;

struct PkgRecord {
    RSPkg pkg;
    PkgRecord(const char* name, RSPkg* parent) : pkg {parent, strdup(name)} { }
    ~PkgRecord() { free(pkg.name); }
    PkgRecord(const PkgRecord&) = delete;
    PkgRecord& operator=(const PkgRecord&) = delete;
};

struct LoadedFile {
    std::string path;
    RsLoadedFile record;
};

struct RsTables {
    char language[kRsLanguageSize] = {};
    std::unique_ptr<
        std::unordered_map<std::string, std::unique_ptr<StringTable>, ViewHash, std::equal_to<>>>
        languageMap;
    StringTable* current = nullptr;
    StringTable* defaultTable = nullptr;
    std::unique_ptr<std::unordered_set<std::string, ViewHash, std::equal_to<>>> loadedLanguages;
    std::unique_ptr<std::vector<LoadedFile>> loadedFiles;
    std::unique_ptr<
        std::unordered_map<std::string, std::unique_ptr<PkgRecord>, ViewHash, std::equal_to<>>>
        packages;
};

RsTables rs;
RsPkgLoadFn pkgLoadHook = nullptr;
const char* const kDefaultLanguage = "default";

StringTable* FindTable(std::string_view language)
{
    if (!rs.languageMap) return nullptr;
    auto it = rs.languageMap->find(language);
    return it == rs.languageMap->end() ? nullptr : it->second.get();
}

StringTable* MakeTable(const char* language)
{
    if (!rs.languageMap)
        rs.languageMap = std::make_unique<decltype(rs.languageMap)::element_type>();
    StringTable* table = FindTable(language);
    if (table) return table;
    auto made = std::make_unique<StringTable>();
    table = made.get();
    rs.languageMap->emplace(language, std::move(made));
    return table;
}

const char* FindText(const StringTable* table, std::string_view key)
{
    if (!table) return nullptr;
    auto it = table->find(key);
    return it == table->end() ? nullptr : it->second.get();
}

long TableBytes(const StringTable& table)
{
    long bytes = 0;
    for (const auto& [key, text] : table)
        bytes += long(key.size()) + 1 + long(strlen(text.get())) + 1;
    return bytes;
}

long AllTableBytes()
{
    long bytes = 0;
    if (rs.languageMap)
        for (const auto& entry : *rs.languageMap) bytes += TableBytes(*entry.second);
    return bytes;
}

bool ShowsStatistics() { return IsDeveloper() && !IsAutoTestRunning(); }

// Frees every language table; the package tree and the file list stay.
void FreeLanguageTables()
{
    rs.current = nullptr;
    rs.defaultTable = nullptr;
    rs.languageMap.reset();
}

// Copies a language name into the fixed buffer; a longer name is cut and reported.
// A text read before any language was chosen belongs to "default": a table of the nameless
// language would be left behind, unseen, as soon as "default" is chosen.
void SetLanguageName(const char* name)
{
    mSafeStrCpy(rs.language, *name ? name : kDefaultLanguage);
}

}  // namespace

void SetRsPkgLoadHook(RsPkgLoadFn loadPackage) { pkgLoadHook = loadPackage; }

void InitRs()
{
    if (!rs.languageMap)
        rs.languageMap = std::make_unique<decltype(rs.languageMap)::element_type>();
    if (!rs.loadedFiles) rs.loadedFiles = std::make_unique<std::vector<LoadedFile>>();
    if (!rs.loadedLanguages)
        rs.loadedLanguages = std::make_unique<decltype(rs.loadedLanguages)::element_type>();
    if (!rs.language[0]) SetLanguageName(kDefaultLanguage);
    if (!rs.defaultTable) rs.defaultTable = MakeTable(kDefaultLanguage);
    if (!rs.current) rs.current = MakeTable(rs.language);
}

void PutRSPkg(const char* name, const char* parentName)
{
    if (!name) return;
    if (!rs.packages) rs.packages = std::make_unique<decltype(rs.packages)::element_type>();
    RSPkg* parent = nullptr;
    if (parentName) {
        auto it = rs.packages->find(std::string_view(parentName));
        if (it != rs.packages->end()) {
            parent = &it->second->pkg;
        } else {
            static int32_t once = 0;
            if (!once)
                ZrDoErrorF("ERROR", kZrSourceName, __LINE__, &once, "no such RSPkg: %s",
                           parentName);
        }
    }
    // An existing record is updated in place, so that children keep a valid parent pointer.
    auto it = rs.packages->find(std::string_view(name));
    if (it != rs.packages->end()) {
        it->second->pkg.parent = parent;
        return;
    }
    rs.packages->emplace(name, std::make_unique<PkgRecord>(name, parent));
}

const char* GetRSPkgParent(const char* name)
{
    if (!name || !rs.packages) return nullptr;
    auto it = rs.packages->find(std::string_view(name));
    if (it == rs.packages->end() || !it->second->pkg.parent) return nullptr;
    return it->second->pkg.parent->name;
}

const char* GetRs(const char* package, const char* key)
{
    if (!key) return "";
    if (!package) return key;
    if (pkgLoadHook) pkgLoadHook(package);
    char composed[kRsKeyMax + 1];
    for (const char* p = package; p; p = GetRSPkgParent(p)) {
        if (p[0] == 0) {
            mSafeStrCpy(composed, key);
        } else {
            mSafeSPrintf(composed, "%s%s", p, key);
        }
        if (const char* text = FindText(rs.current, composed)) return text;
        if (const char* text = FindText(rs.defaultTable, composed)) return text;
    }
    return key;
}

const char* GetRsKey(const char* composedKey)
{
    if (!composedKey) return "";
    if (const char* text = FindText(rs.current, composedKey)) return text;
    if (const char* text = FindText(rs.defaultTable, composedKey)) return text;
    return composedKey;
}

double GetRsReal(const char* package, const char* key)
{
    double value = 0.0;
    if (sscanf(GetRs(package, key), "%lg", &value) != 1) return 0.0;
    return value;
}

namespace {
uint32_t gRsChanges = 0;
}  // namespace

uint32_t GetRsGeneration() { return gRsChanges; }

void PutRs(const char* composedKey, const char* language, char* ownedText)
{
    OwnedText text(ownedText);
    if (!composedKey || !language || !text) return;
    ++gRsChanges;
    StringTable* table = MakeTable(language);
    auto it = table->find(std::string_view(composedKey));
    if (it != table->end())
        it->second = std::move(text);
    else
        table->emplace(composedKey, std::move(text));
}

const char* GetRsLanguage() { return rs.language; }

void SetRsLanguage(const char* language)
{
    if (!language) return;
    if (!*language) language = kDefaultLanguage;
    if (strcmp(language, rs.language) == 0) return;
    SetLanguageName(language);
    rs.current = MakeTable(rs.language);
}

void LoadRsLanguage(const char* language)
{
    if (!language) return;
    InitRs();
    if (rs.loadedLanguages->count(std::string_view(language))) return;
    // Loading can add files to the list: walk it by index over a snapshot of its length.
    if (strcmp(language, rs.language) == 0) {
        size_t count = rs.loadedFiles->size();
        for (size_t i = 0; i < count; ++i) {
            if (!(*rs.loadedFiles)[i].record.onDemand) continue;
            std::string path = (*rs.loadedFiles)[i].path;
            LoadResFileInLanguage(path.c_str(), rs.language);
        }
        return;
    }
    rs.loadedLanguages->emplace(language);
    char previous[kRsLanguageSize];
    mSafeStrCpy(previous, rs.language);
    SetRsLanguage(language);
    size_t count = rs.loadedFiles->size();
    for (size_t i = 0; i < count; ++i) {
        std::string path = (*rs.loadedFiles)[i].path;
        LoadResFileInLanguage(path.c_str(), rs.language);
    }
    SetRsLanguage(previous);
}

void UnloadRsLanguage(const char* language)
{
    if (!language) return;
    StringTable* table = FindTable(language);
    if (!table) return;
    if (table != rs.current && table != rs.defaultTable)
        rs.languageMap->erase(rs.languageMap->find(std::string_view(language)));
    if (rs.loadedLanguages) {
        auto it = rs.loadedLanguages->find(std::string_view(language));
        if (it != rs.loadedLanguages->end()) rs.loadedLanguages->erase(it);
    }
}

void MinimizeRsLangStrings()
{
    long before = 0;
    const bool statistics = ShowsStatistics();
    if (statistics) {
        before = AllTableBytes();
        zprintf("MinimizeRsLangStrings res total %ld\n", before);
    }
    if (rs.loadedFiles) {
        size_t count = rs.loadedFiles->size();
        for (size_t i = 0; i < count; ++i) {
            if (!(*rs.loadedFiles)[i].record.onDemand) continue;
            std::string path = (*rs.loadedFiles)[i].path;
            DropResFileStrings(path.c_str());
        }
    }
    if (rs.loadedLanguages) rs.loadedLanguages->clear();
    if (!rs.current || !rs.defaultTable || rs.current == rs.defaultTable) return;

    long defaultBefore = statistics ? TableBytes(*rs.defaultTable) : 0;
    long removed = 0;
    std::vector<std::string> shadowed;
    for (const auto& [key, text] : *rs.defaultTable)
        if (rs.current->count(key)) shadowed.push_back(key);
    for (const std::string& key : shadowed) {
        auto it = rs.defaultTable->find(key);
        removed += long(key.size()) + 1 + long(strlen(it->second.get())) + 1;
        rs.defaultTable->erase(it);
    }
    if (statistics && defaultBefore > 0) {
        long after = AllTableBytes();
        zprintf("  shadow saved %ld%%, all rs %ld saved %ld%%\n",
                100 - removed * 100 / defaultBefore, after,
                before > 0 ? 100 - after * 100 / before : 0L);
    }
}

void ReloadRsStrings()
{
    ++gRsChanges;
    FreeLanguageTables();
    InitRs();
    SetRsLanguage(rs.language);
    size_t count = rs.loadedFiles->size();
    for (size_t i = 0; i < count; ++i) {
        if ((*rs.loadedFiles)[i].record.onDemand) continue;
        std::string path = (*rs.loadedFiles)[i].path;
        SetResCompile(1);
        LoadResFileInLanguage(path.c_str(), rs.language);
        SetResCompile(0);
    }
    MinimizeRsLangStrings();
}

void FreeRsTables()
{
    ++gRsChanges;
    rs.packages.reset();
    rs.loadedFiles.reset();
    rs.loadedLanguages.reset();
    FreeLanguageTables();
}

int32_t GetResFileFlags(const char* path)
{
    if (!path || !rs.loadedFiles) return 0;
    for (const LoadedFile& file : *rs.loadedFiles)
        if (file.path == path) return file.record.flags;
    return 0;
}

int32_t AddRsLoadedFile(const char* path, int32_t onDemand, int32_t flags)
{
    if (!path) return 0;
    if (!rs.loadedFiles) rs.loadedFiles = std::make_unique<std::vector<LoadedFile>>();
    for (const LoadedFile& file : *rs.loadedFiles)
        if (file.path == path) return 0;
    rs.loadedFiles->push_back(LoadedFile {path, RsLoadedFile {onDemand, flags}});
    return 1;
}

int32_t CountRsLoadedFiles() { return rs.loadedFiles ? int32_t(rs.loadedFiles->size()) : 0; }

const char* GetRsLoadedFilePath(int32_t index)
{
    if (index < 0 || index >= CountRsLoadedFiles()) return nullptr;
    return (*rs.loadedFiles)[size_t(index)].path.c_str();
}

const RsLoadedFile* GetRsLoadedFile(int32_t index)
{
    if (index < 0 || index >= CountRsLoadedFiles()) return nullptr;
    return &(*rs.loadedFiles)[size_t(index)].record;
}

void RemoveRs(const char* composedKey, const char* language)
{
    if (!composedKey || !language) return;
    StringTable* table = FindTable(language);
    if (!table) return;
    auto it = table->find(std::string_view(composedKey));
    if (it != table->end()) table->erase(it);
}

const char* GetRsIn(const char* composedKey, const char* language)
{
    if (!composedKey || !language) return nullptr;
    return FindText(FindTable(language), composedKey);
}

int32_t HasRsLanguageTable(const char* language) { return language && FindTable(language) ? 1 : 0; }

int32_t CountRsStrings(const char* language)
{
    StringTable* table = language ? FindTable(language) : nullptr;
    return table ? int32_t(table->size()) : 0;
}
