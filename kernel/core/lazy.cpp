// Three tables: package -> class -> record, package -> class -> initialiser, and package ->
// parent for lookup. Records without a name are only listed so that they are released at the end.
#include "kernel/core/lazy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/toolbox.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("kernel/core/lazy");

namespace {

StrHash2* gClasses = nullptr;
StrHash2* gInits = nullptr;
StrHash* gParents = nullptr;
pseq* gUnnamed = nullptr;
ClassDefinesPrinter gDefinesPrinter = nullptr;

// The answers of lookups already made. A class is asked for by name thousands of times (the
// slots call their parents' slots by name, a drawing names its classes record by record, each in
// the same buffer), and a full lookup starts the package, loads its data bases and searches the
// parent chain. An answer is kept by the two names' texts and taken again while the tables and
// the package registry stay as they were when it was found.
struct KeptLookup {
    std::string pkgName, className;
    ClassRecord* record = nullptr;
    uint32_t tables = 0, packages = 0;
};
constexpr size_t kKeptLookups = 256;
KeptLookup* gKept = nullptr;
uint32_t gTablesGeneration = 1;

void TablesChanged() { gTablesGeneration++; }

KeptLookup& KeptSlot(const char* pkgName, const char* className)
{
    if (!gKept) gKept = new KeptLookup[kKeptLookups];
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char* t : {pkgName, className}) {
        for (const char* c = t; *c; ++c)
            h = (h ^ static_cast<unsigned char>(*c)) * 0x100000001b3ull;
        h = (h ^ 0xff) * 0x100000001b3ull;
    }
    return gKept[(h * 0x9E3779B97F4A7C15ull) >> 56];
}

ClassRecord* KeptAnswer(const char* pkgName, const char* className)
{
    const KeptLookup& k = KeptSlot(pkgName, className);
    if (k.record && k.tables == gTablesGeneration && k.packages == GetPkgRegistryGeneration() &&
        k.pkgName == pkgName && k.className == className)
        return k.record;
    return nullptr;
}

ClassRecord* Keep(const char* pkgName, const char* className, ClassRecord* record)
{
    KeptLookup& k = KeptSlot(pkgName, className);
    k.pkgName = pkgName;
    k.className = className;
    k.record = record;
    k.tables = gTablesGeneration;
    k.packages = GetPkgRegistryGeneration();
    return record;
}

void MakeClassTables()
{
    if (!gClasses) gClasses = NewStrHash2(8, 32);
    if (!gInits) gInits = NewStrHash2(8, 32);
}

ClassRecord* ClassAt(const char* pkgName, const char* className)
{
    if (!gClasses || !IsStrHash2Key(gClasses, pkgName, className)) return nullptr;
    return reinterpret_cast<ClassRecord*>(GetStrHash2(gClasses, pkgName, className));
}

LazyClassInitFn InitAt(const char* pkgName, const char* className)
{
    if (!gInits || !IsStrHash2Key(gInits, pkgName, className)) return nullptr;
    return reinterpret_cast<LazyClassInitFn>(GetStrHash2(gInits, pkgName, className));
}

// Every (key text, record) of the class table, sorted by key text.
std::vector<std::pair<std::string, ClassRecord*>> SortedClasses()
{
    std::vector<std::pair<std::string, ClassRecord*>> pairs;
    if (!gClasses) return pairs;
    HashTable* outer = gClasses->outer;
    for (int b = 0; b <= outer->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(outer->buckets[b]); e; e = e->next) {
            auto* inner = reinterpret_cast<HashTable*>(e->value);
            for (int c = 0; c <= inner->mask; c++)
                for (auto* f = static_cast<StrHashEntry*>(inner->buckets[c]); f; f = f->next) {
                    char key[200];
                    mSafeSPrintf(key, "%-14s %-14s", e->key, f->key);
                    pairs.emplace_back(key, reinterpret_cast<ClassRecord*>(f->value));
                }
        }
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return std::strcmp(a.first.c_str(), b.first.c_str()) < 0;
    });
    return pairs;
}

}  // namespace

void PutLazyClassInit(const char* pkgName, const char* className, LazyClassInitFn init)
{
    TablesChanged();
    MakeClassTables();
    PutStrHash2(gInits, pkgName, className, reinterpret_cast<intptr_t>(init));
}

void PutLazyPkgParent(const char* pkgName, const char* parentName)
{
    TablesChanged();
    if (!gParents) gParents = NewHash(16);
    if (IsStrHashKey(gParents, pkgName)) {
        std::free(reinterpret_cast<char*>(GetStrHash(gParents, pkgName)));
        RemoveStrHash(gParents, pkgName);
    }
    PutStrHash(gParents, pkgName, reinterpret_cast<intptr_t>(strdup(parentName ? parentName : "")));
}

const char* GetLazyPkgParent(const char* pkgName)
{
    if (!gParents || !pkgName || !IsStrHashKey(gParents, pkgName)) return nullptr;
    return reinterpret_cast<const char*>(GetStrHash(gParents, pkgName));
}

int32_t IsLazyPkgDescendant(const char* pkgName, const char* ancestorName)
{
    if (!pkgName || !ancestorName) return 0;
    // A cyclic parent table must not hang the test: no chain is longer than the table.
    int steps = gParents ? gParents->count + 1 : 1;
    for (const char* p = pkgName; p && steps-- > 0; p = GetLazyPkgParent(p))
        if (std::strcmp(p, ancestorName) == 0) return 1;
    return 0;
}

void PutLazyClass(const char* pkgName, const char* className, ClassRecord* record)
{
    TablesChanged();
    MakeClassTables();
    if (IsStrHash2Key(gClasses, pkgName, className))
        ZR_ERROR("ERROR", "PutLazyClass: class %s %s already defined", pkgName, className);
    PutStrHash2(gClasses, pkgName, className, reinterpret_cast<intptr_t>(record));
}

void DeleteLazyClass(const char* pkgName, const char* className)
{
    TablesChanged();
    if (!gClasses || !IsStrHash2Key(gClasses, pkgName, className)) {
        ZR_ERROR("ERROR", "DeleteLazyClass: class %s %s not defined", pkgName, className);
        return;
    }
    // An emptied package table leaves the first level with it.
    RemoveStrHash2(gClasses, pkgName, className);
}

void LoadClassPkgDbs(const char* pkgName) { LoadPkgDbsOnce(pkgName); }

namespace {

// The lookup itself.
ClassRecord* LookUpClass(const char* pkgName, const char* className)
{
    InitPkg(pkgName);
    int steps = gParents ? gParents->count + 1 : 1;
    for (const char* p = pkgName; p && steps-- > 0; p = GetLazyPkgParent(p)) LoadClassPkgDbs(p);

    steps = gParents ? gParents->count + 1 : 1;
    for (const char* p = pkgName; p && steps-- > 0; p = GetLazyPkgParent(p)) {
        if (ClassRecord* record = ClassAt(p, className)) return record;
        LazyClassInitFn init = InitAt(p, className);
        if (!init) continue;
        // The initialiser may register further packages: keep the name it was found under.
        std::string found(p);
        init();
        ClassRecord* record = ClassAt(found.c_str(), className);
        if (!record) {
            ZR_ERROR("ERROR", "Lazy initializer failed %s (%s)", found.c_str(), className);
            return nullptr;
        }
        LoadClassPkgDbs(record->pkgName);
        return record;
    }
    return nullptr;
}

}  // namespace

ClassRecord* GetClass(const char* pkgName, const char* className)
{
    if (!pkgName || !className) return nullptr;
    if (ClassRecord* kept = KeptAnswer(pkgName, className)) return kept;
    // The package's start and data bases may change the tables; the answer is kept as they are
    // afterwards.
    ClassRecord* record = LookUpClass(pkgName, className);
    return record ? Keep(pkgName, className, record) : nullptr;
}

ClassRecord* LookupClass(const char* pkgName, const char* className)
{
    return GetClass(pkgName, className);
}

void DefineAllLazyClasses()
{
    if (!gInits) return;
    // Initialisers register classes and may register further initialisers: walk a copy.
    std::vector<std::pair<std::pair<std::string, std::string>, LazyClassInitFn>> all;
    HashTable* outer = gInits->outer;
    for (int b = 0; b <= outer->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(outer->buckets[b]); e; e = e->next) {
            auto* inner = reinterpret_cast<HashTable*>(e->value);
            for (int c = 0; c <= inner->mask; c++)
                for (auto* f = static_cast<StrHashEntry*>(inner->buckets[c]); f; f = f->next)
                    all.push_back({{e->key, f->key}, reinterpret_cast<LazyClassInitFn>(f->value)});
        }
    for (auto& [key, init] : all)
        if (!ClassAt(key.first.c_str(), key.second.c_str())) init();
}

StrHash2* GetLazyClassInitTable() { return gInits; }

void RegisterUnnamedClass(ClassRecord* record)
{
    if (!gUnnamed) gUnnamed = NewPSeq(8);
    AppendPSeq(gUnnamed, record);
}

void SetClassDefinesPrinter(ClassDefinesPrinter printer) { gDefinesPrinter = printer; }

void PrintClassTree()
{
    DefineAllLazyClasses();
    for (auto& [key, record] : SortedClasses()) {
        zprintf("%s\n", key.c_str());
        for (auto* a = static_cast<ClassRecord*>(record->parent); a;
             a = static_cast<ClassRecord*>(a->parent))
            zprintf("  inherits %-14s %-14s\n", a->pkgName, a->name);
    }
}

void PrintClassSlots()
{
    DefineAllLazyClasses();
    for (auto& [key, record] : SortedClasses()) {
        zprintf("\n%s\n", key.c_str());
        ClassRecord* root = record;
        while (root->parent) root = static_cast<ClassRecord*>(root->parent);
        if (gDefinesPrinter) gDefinesPrinter(record, root);
    }
}

void FreeClassTables()
{
    TablesChanged();
    delete[] gKept;
    gKept = nullptr;
    // The toolbox pages' entries are objects of these classes and cannot outlive them.
    FreeToolboxObjects();
    std::vector<ClassRecord*> records;
    for (auto& pair : SortedClasses()) records.push_back(pair.second);
    for (ClassRecord* record : records)
        if (record->destroy) record->destroy(record);
    if (gClasses) DeleteStrHash2(gClasses);
    gClasses = nullptr;
    if (gInits) DeleteStrHash2(gInits);
    gInits = nullptr;
    if (gParents) DeleteStrHashAll(gParents);
    gParents = nullptr;
}

void FreeUnnamedClasses()
{
    if (!gUnnamed) return;
    pseq* list = gUnnamed;
    gUnnamed = nullptr;
    for (int i = list->first; i <= list->last; i++) {
        auto* record = static_cast<ClassRecord*>(GetPSeq(list, i));
        if (record && record->destroy) record->destroy(record);
    }
    DeleteSeq(list);
}
