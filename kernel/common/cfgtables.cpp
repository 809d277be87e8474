// The installation package tables filled by the reader of config.dat.
#include "kernel/common/cfgtables.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Empty means not set; GetMainPkgName then asks the toolbox's source.
std::string gMainPkgName;
MainPkgNameFn gToolboxMainPkgName = nullptr;
StrHash2* gConfigPkgs = nullptr;
// Keeps the groups in the order they were added, while the hash below maps each name to its list
// of entries. AddConfigGroup fills both together, and FreeConfigTables relies on that.
strseq* gGroupNames = nullptr;
HashTable* gGroupLists = nullptr;

// The copy comes from malloc and has to be released with std::free. Null is answered for null text
// or when memory runs out.
char* CopyText(const char* text)
{
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

void PutMainPkgName(const char* name) { gMainPkgName = name ? name : ""; }

const char* GetMainPkgName()
{
    if (!gMainPkgName.empty()) return gMainPkgName.c_str();
    return gToolboxMainPkgName ? gToolboxMainPkgName() : nullptr;
}

// Unlike GetMainPkgName it asks no other source and answers an empty text, not null, when no name
// is set.
const char* GetStoredMainPkgName() { return gMainPkgName.c_str(); }

void SetToolboxMainPkgNameSource(MainPkgNameFn source) { gToolboxMainPkgName = source; }

StrHash2* GetConfigPkgTable() { return gConfigPkgs; }

// FreeConfigTables deletes the table set here, so the caller must not delete it as well.
void SetConfigPkgTable(StrHash2* table) { gConfigPkgs = table; }

HashTable* GetConfigPkgArgs(const char* package)
{
    if (!gConfigPkgs || !package) return nullptr;
    return GetStrHash2Inner(gConfigPkgs, package);
}

int32_t CountConfigPkgs()
{
    if (!gConfigPkgs) return 0;
    return gConfigPkgs->outer ? gConfigPkgs->outer->count : 0;
}

void AddConfigGroup(const char* group)
{
    if (!group) return;
    if (!gGroupNames) gGroupNames = NewStrSeq(10);
    if (!gGroupLists) gGroupLists = NewHash(4);
    // A group named again goes on in its one list: a second list would leave the first one
    // unowned and the name listed twice.
    if (IsStrHashKey(gGroupLists, group)) return;
    AppendStrSeq(gGroupNames, group);
    PutStrHash(gGroupLists, group, reinterpret_cast<intptr_t>(NewPSeq(8)));
}

ConfigGroupEntry* AddConfigGroupEntry(const char* resourcePkg, const char* group, const char* name,
                                      int kind, ConfigGroupEntry* parent)
{
    pseq* entries = GetConfigGroupEntries(group);
    // The group must have been added before; for an unknown one nothing is allocated. The two
    // texts are copied, but the parent is only pointed to.
    if (!entries) return nullptr;
    auto* entry = new ConfigGroupEntry {CopyText(resourcePkg), CopyText(name), kind, parent};
    AppendPSeq(entries, entry);
    return entry;
}

pseq* GetConfigGroupEntries(const char* group)
{
    if (!gGroupLists || !group) return nullptr;
    return reinterpret_cast<pseq*>(GetStrHash(gGroupLists, group));
}

strseq* GetConfigGroups() { return gGroupNames; }

const char* GetFirstConfigGroup()
{
    if (!gGroupNames || CountSeq(gGroupNames) == 0) return nullptr;
    return GetStrSeq(gGroupNames, gGroupNames->first);
}

int32_t CountConfigGroups() { return gGroupNames ? CountSeq(gGroupNames) : 0; }

void DeleteConfigEntryList(pseq* entries)
{
    if (!entries) return;
    for (int i = entries->first; i <= entries->last; ++i) {
        auto* entry = static_cast<ConfigGroupEntry*>(GetPSeq(entries, i));
        if (!entry) continue;
        // The texts were made with malloc and the entry with new, so each is released in its own
        // way.
        std::free(entry->resourcePkg);
        std::free(entry->name);
        delete entry;
    }
    DeleteSeq(entries);
}

void FreeConfigTables()
{
    if (gConfigPkgs) DeleteStrHash2(gConfigPkgs);
    gConfigPkgs = nullptr;
    if (gGroupNames) {
        // The lists are found through the names and the hash, so they must be deleted while both
        // still exist.
        for (int i = gGroupNames->first; i <= gGroupNames->last; ++i)
            DeleteConfigEntryList(GetConfigGroupEntries(GetStrSeq(gGroupNames, i)));
        DeleteStrSeq(gGroupNames);
    }
    gGroupNames = nullptr;
    if (gGroupLists) DeleteStrHash(gGroupLists);
    gGroupLists = nullptr;
}

// Only the first group counts: with "A" and "B" added in that order, "A" answers 1 and "B" 0.
// Without groups the answer is 0.
int32_t IsConfigGroup(const char* group)
{
    const char* first = GetFirstConfigGroup();
    return first && group && std::strcmp(first, group) == 0;
}
