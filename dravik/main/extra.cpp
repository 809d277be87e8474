// The extra components' table, catalogue, lists and edits.
#include "dravik/main/extra.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "dravik/main/drawdata.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/lang.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/dbms/tabledb.h"

// Keeps two kinds of data apart: the tables of the objects, hash maps that own their records and
// live in a structure property, and gLists, one shared state with the catalogue, its filter and
// the rows chosen for one object. An edit runs on a copy of the object's table that is stored back
// and then freed, so the property methods must be registered before the first edit. The catalogue
// must be built before the first search, because building it does not renew a filter already made.
// The chosen list holds copies, so it shows an edit only after it is built again.
ZR_SOURCE_NAME("dravik/main/extra");

namespace {

constexpr const char kMain[] = "DravikMain";
constexpr int32_t kDescriptionVersion = 368;
constexpr const char kTitle[] = "Title";
// The least a stored entry takes: four empty texts (tag and terminator each) and a number.
constexpr long kLeastEntryBytes = 16;

using RecordPtr = std::unique_ptr<ExtraComponentRecord>;

// A std::string must not be made from a null pointer, so a null text is taken as empty.
std::string Str(const char* text) { return text ? text : ""; }

// A text shorter than the prefix is no match: "AB" against "ABC" compares unequal. An empty prefix
// matches any text.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Lower case by the language's collation; plain letters also before any is loaded.
std::string Lower(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        const char lower = LangToLower(c);
        c = lower != c ? lower : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool IsHeading(const ExtraComponentRecord& record) { return record.article == kTitle; }

RecordPtr Copy(const ExtraComponentRecord& record)
{
    return std::make_unique<ExtraComponentRecord>(record);
}

// ---- The catalogue, its filter and the chosen list ----

struct Lists {
    bool built = false;
    std::vector<RecordPtr> catalogue;
    bool filtered = false;
    // Points into catalogue, which owns the records. They sit behind unique_ptr, so they stay in
    // place when that vector grows, but both lists have to be dropped together.
    std::vector<const ExtraComponentRecord*> filter;
    std::string search;
    int32_t mode = 1;
    std::vector<RecordPtr> chosen;
};
Lists gLists;

// An empty search matches every record in both modes, so the first filter, made with the empty
// stored search, is the whole catalogue.
bool Matches(const ExtraComponentRecord& record, const std::string& search)
{
    if (IsHeading(record)) return true;
    if (gLists.mode == 1) return StartsWith(record.article, search);
    return Lower(record.description).find(Lower(search)) != std::string::npos;
}

// In description mode a longer search that holds the last one only narrows the last result.
void Filter(const std::string& search)
{
    const std::string before = gLists.search;
    // Narrowing works because a description that holds "lamp" also holds "la": going from "la" to
    // "lamp" can only drop rows. Going back from "lamp" to "la" has to start from the whole
    // catalogue again.
    const bool narrow = gLists.mode == 0 && gLists.filtered && search != before &&
                        Lower(search).find(Lower(before)) != std::string::npos;
    std::vector<const ExtraComponentRecord*> result;
    if (narrow) {
        for (const ExtraComponentRecord* record : gLists.filter)
            if (Matches(*record, search)) result.push_back(record);
    } else {
        for (const RecordPtr& record : gLists.catalogue)
            if (Matches(*record, search)) result.push_back(record.get());
    }
    gLists.filter = std::move(result);
    gLists.filtered = true;
}

void AppendGroup(const std::string& groupSort)
{
    // Only the VNBasic group has a lookup table of its own. Its articles are listed without a look
    // at PriceList; an article of another group is left out when PriceList has no tuple for it.
    const char* table = groupSort == "VNBasic" ? "VN_ArticleLookup" : "ArticleLookup";
    std::vector<RecordPtr> records;
    for (const std::string& key : DravikSortedTupleKeys(kMain, table)) {
        const char* k = key.c_str();
        if (Str(GetTupleSTR(kMain, table, k, "groupKey")) != groupSort) continue;
        const std::string article = Str(GetTupleSTR(kMain, table, k, "article"));
        if (groupSort != "VNBasic" && !FindTuplePkg(kMain, "PriceList", article.c_str())) continue;
        records.push_back(std::make_unique<ExtraComponentRecord>(ExtraComponentRecord {
            groupSort + "_" + article, article, Str(GetTupleSTR(kMain, table, k, "description")),
            Str(GetTupleSTRRaw(kMain, table, k, "description")),
            Str(GetTupleSTR(kMain, table, k, "extraDesc")), 0}));
    }
    // Plain byte order of the key, within this group only. The chosen list is ordered by the
    // language instead, so the two can differ.
    std::stable_sort(records.begin(), records.end(),
                     [](const RecordPtr& a, const RecordPtr& b) { return a->key < b->key; });
    for (RecordPtr& record : records) gLists.catalogue.push_back(std::move(record));
}

// A product group's heading and sort key: the explanation translated and as stored.
struct Group {
    std::string sort;
    ExtraComponentRecord heading;
};

std::vector<Group> ProductGroups(size_t sortSize)
{
    std::vector<Group> groups;
    for (const std::string& key : DravikSortedTupleKeys(kMain, "ProductGroups")) {
        const char* k = key.c_str();
        char sort[128];
        // The sort key is limited by the smaller of the buffer and sortSize: 128 for the
        // catalogue, 100 for the chosen list. The same limited text becomes the heading's key.
        mSafeSPrintfN(sort, std::min(sizeof sort, sortSize), "%s",
                      Str(GetTupleSTR(kMain, "ProductGroups", k, "groupSort")).c_str());
        groups.push_back(
            Group {sort,
                   {sort, kTitle, Str(GetTupleSTR(kMain, "ProductGroups", k, "explanation")),
                    Str(GetTupleSTRRaw(kMain, "ProductGroups", k, "explanation")), "", 0}});
    }
    return groups;
}

// ---- The table ----

ExtraTable* NewTable() { return NewHash(4); }

std::vector<ExtraComponentRecord*> Entries(const ExtraTable* table)
{
    std::vector<ExtraComponentRecord*> entries;
    if (!table) return entries;
    // mask is the index of the last bucket, hence the <=. The result is a snapshot of pointers
    // that the table still owns; they hold until an entry is replaced or removed.
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next)
            entries.push_back(reinterpret_cast<ExtraComponentRecord*>(e->value));
    return entries;
}

void SaveMethod(PropertyHolder*, intptr_t value)
{
    DravikSaveExtraTable(reinterpret_cast<const ExtraTable*>(value));
}

// The loader frees the fresh table at once and sets the pointer only after a full read, so the
// cell becomes null for a stored count of 0 or -1 and for a failed read. DravikCopyExtraTable
// turns such a null into an empty table again.
void LoadMethod(PropertyHolder*, intptr_t* cell)
{
    ExtraTable* table = NewTable();
    DravikLoadExtraTable(&table);
    *cell = reinterpret_cast<intptr_t>(table);
}

// The cell comes in with the source's pointer and leaves with a deep copy. The source table is not
// freed here, as it still belongs to its owner.
void CopyMethod(PropertyHolder*, intptr_t* cell)
{
    *cell = reinterpret_cast<intptr_t>(DravikCopyExtraTable(reinterpret_cast<ExtraTable*>(*cell)));
}

void FreeMethod(PropertyHolder*, intptr_t value)
{
    auto* table = reinterpret_cast<ExtraTable*>(value);
    DravikFreeExtraTable(&table);
}

// The edit on a copy of the object's table, stored back through the property's copy method.
template <class Change> void EditTable(Snapper* obj, Change change)
{
    if (!DravikIsExtraComponents(obj)) return;
    ExtraTable* work = DravikCopyExtraTable(DravikGetExtraTable(obj));
    change(&work);
    // PutStructProp stores a copy of its own, which is why work is freed right after. Until this
    // call the object's old table is untouched, so a record or key pointing into it may be used
    // inside change.
    PutStructProp(obj, &DravikProp::ExtraCompSymTab, reinterpret_cast<intptr_t>(work));
    DravikFreeExtraTable(&work);
}

// The value only has to live for the duration of this call. The key is read after the change, and
// the entry of that key is replaced.
void StoreCopy(const ExtraComponentRecord& record, Snapper* obj,
               void (*change)(ExtraComponentRecord*, const void*), const void* value)
{
    EditTable(obj, [&](ExtraTable** work) {
        RecordPtr copy = Copy(record);
        change(copy.get(), value);
        // Taken before release(): afterwards copy is null, and the order in which the call's
        // arguments are evaluated is not fixed.
        const std::string key = copy->key;
        DravikPutExtraEntry(work, key.c_str(), copy.release());
    });
}

}  // namespace

// The caller owns the record until DravikPutExtraEntry takes it over; one that is not stored goes
// to DravikFreeExtraRecord.
ExtraComponentRecord* DravikNewExtraRecord(const char* key, const char* article,
                                           const char* description, const char* descriptionKey,
                                           const char* extraText, double amount)
{
    return new ExtraComponentRecord {
        Str(key), Str(article), Str(description), Str(descriptionKey), Str(extraText), amount};
}

void DravikFreeExtraRecord(ExtraComponentRecord* record) { delete record; }

// The table owns the record from here on, provided table itself is not null. An entry of the same
// key is freed first, so neither the record nor the key text may belong to that entry.
void DravikPutExtraEntry(ExtraTable** table, const char* key, ExtraComponentRecord* record)
{
    if (!table) return;
    if (!*table) *table = NewTable();
    DravikRemoveExtraEntry(*table, key);
    PutStrHash(*table, key ? key : "", reinterpret_cast<intptr_t>(record));
}

void DravikRemoveExtraEntry(ExtraTable* table, const char* key)
{
    if (!table || !IsStrHashKey(table, key ? key : "")) return;
    // The record is freed before the map drops its key, so the key passed in must not be the text
    // inside this record.
    DravikFreeExtraRecord(reinterpret_cast<ExtraComponentRecord*>(GetStrHash(table, key)));
    RemoveStrHash(table, key);
}

ExtraTable* DravikCopyExtraTable(const ExtraTable* table)
{
    ExtraTable* copy = NewTable();
    // Copied in reverse walking order: a new entry goes to the head of its chain, so the copy
    // walks as the original does.
    std::vector<ExtraComponentRecord*> entries = Entries(table);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        PutStrHash(copy, (*it)->key.c_str(), reinterpret_cast<intptr_t>(Copy(**it).release()));
    return copy;
}

void DravikFreeExtraTable(ExtraTable** table)
{
    if (!table || !*table) return;
    // The records are collected before the first is deleted, and the map goes last because it
    // holds only their addresses. The caller's pointer ends up null, so a second call does
    // nothing.
    for (ExtraComponentRecord* record : Entries(*table)) DravikFreeExtraRecord(record);
    DeleteStrHash(*table);
    *table = nullptr;
}

int32_t DravikCountExtraEntries(const ExtraTable* table) { return table ? table->count : 0; }

// Walks the whole table on each call. An index is good only until the table changes, since a new
// entry can shift the others.
const ExtraComponentRecord* DravikGetExtraEntry(const ExtraTable* table, int32_t index)
{
    const std::vector<ExtraComponentRecord*> entries = Entries(table);
    return index >= 0 && index < static_cast<int32_t>(entries.size())
               ? entries[static_cast<size_t>(index)]
               : nullptr;
}

void DravikSaveExtraTable(const ExtraTable* table)
{
    if (!table) {
        BinPutInt(-1);
        return;
    }
    // The loader reads exactly this many entries, so the count has to agree with the loop below.
    // The description comes last in an entry because older data ends with the amount.
    BinPutInt(table->count);
    for (const ExtraComponentRecord* record : Entries(table)) {
        BinPutStr(record->key.c_str());
        BinPutStr(record->article.c_str());
        BinPutStr(record->descriptionKey.c_str());
        BinPutStr(record->extraText.c_str());
        BinPutReal(record->amount);
        BinPutStr(record->description.c_str());
    }
}

int32_t DravikLoadExtraTable(ExtraTable** table)
{
    if (!table) return 0;
    // The table held is gone even when the read then fails: the caller gets 0 and a null table,
    // not the old one.
    DravikFreeExtraTable(table);
    const int32_t count = BinGetInt();
    if (BinLastError()) return 0;
    if (count <= 0) return 1;
    // Stops a damaged count before anything is allocated for it. With 100 bytes left, 100 / 16
    // gives 6, so a count of 7 is refused. Dividing the rest, rather than multiplying the count,
    // cannot overflow.
    if (count > (BinFileLength() - BinTell()) / kLeastEntryBytes) {
        IOSignalException("bad extra components count", kZrSourceName, __LINE__);
        return 0;
    }
    const bool described = DravikGetLoadVersion() >= kDescriptionVersion;
    ExtraTable* read = NewTable();
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<ExtraComponentRecord>();
        if (!DravikGetWholeStr(&record->key) || !DravikGetWholeStr(&record->article) ||
            !DravikGetWholeStr(&record->descriptionKey) || !DravikGetWholeStr(&record->extraText)) {
            DravikFreeExtraTable(&read);
            return 0;
        }
        record->amount = BinGetReal();
        // One check covers the amount and the description, since BinGetReal has no result of its
        // own to test. The entries read so far are freed with the table.
        if ((described && !DravikGetWholeStr(&record->description)) || BinLastError()) {
            DravikFreeExtraTable(&read);
            return 0;
        }
        const std::string key = record->key;
        // Of two entries with the same key the later one stays and the earlier one is freed.
        DravikPutExtraEntry(&read, key.c_str(), record.release());
    }
    *table = read;
    return 1;
}

void DravikRegisterExtraTableMethods()
{
    PutPropSaveMethod(&DravikProp::ExtraCompSymTab, &SaveMethod);
    PutPropLoadMethod(&DravikProp::ExtraCompSymTab, &LoadMethod);
    PutPropCopyMethod(&DravikProp::ExtraCompSymTab, &CopyMethod);
    PutPropFreeMethod(&DravikProp::ExtraCompSymTab, &FreeMethod);
}

void DravikBuildExtraCatalogue()
{
    if (gLists.built) return;
    gLists.built = true;
    for (Group& group : ProductGroups(128)) {
        if (group.sort == "Extra" || group.sort == "Other") continue;
        // A heading stands directly before its articles and is added even when the group turns out
        // to have none.
        gLists.catalogue.push_back(Copy(group.heading));
        AppendGroup(group.sort);
    }
}

int32_t DravikExtraCatalogueCount(const char* search)
{
    if (search && *search) {
        // The filter is made here on first use, with the stored search. The argument only chooses
        // between the filtered and the whole list; its text is not searched for.
        if (!gLists.filtered) Filter(gLists.search);
        return static_cast<int32_t>(gLists.filter.size());
    }
    return static_cast<int32_t>(gLists.catalogue.size());
}

const ExtraComponentRecord* DravikGetCatalogueRecord(int32_t index, const char* search)
{
    // The count call also makes the filter when there is none yet, so it has to come before
    // gLists.filter is indexed.
    if (index < 0 || index >= DravikExtraCatalogueCount(search)) return nullptr;
    const auto i = static_cast<size_t>(index);
    return search && *search ? gLists.filter[i] : gLists.catalogue[i].get();
}

void DravikSetExtraSearchMode(int32_t mode)
{
    if (mode == gLists.mode) return;
    gLists.mode = mode;
    // A new way of searching starts from the whole catalogue.
    gLists.filtered = false;
    Filter(gLists.search);
}

int32_t DravikGetExtraSearchMode() { return gLists.mode; }

void DravikSetExtraSearch(const char* text)
{
    const std::string search = Str(text);
    // An empty text leaves the stored search and its result alone; callers that pass an empty
    // search see the whole catalogue anyway.
    if (search.empty() || search == gLists.search) return;
    // Filter compares the new search with the stored one to decide on narrowing, so the search is
    // stored only afterwards.
    Filter(search);
    gLists.search = search;
}

const std::string& DravikGetExtraSearch() { return gLists.search; }

void DravikBuildChosenList(const Snapper* obj)
{
    gLists.chosen.clear();
    for (const ExtraComponentRecord* record : Entries(DravikGetExtraTable(obj)))
        gLists.chosen.push_back(Copy(*record));
    // Taken before headings are appended, so that only real entries decide whether a group is
    // held. The iterators are formed anew for each group, because push_back may move the vector.
    const size_t entries = gLists.chosen.size();
    for (Group& group : ProductGroups(100)) {
        const bool held = std::any_of(
            gLists.chosen.begin(), gLists.chosen.begin() + static_cast<long>(entries),
            [&](const RecordPtr& record) { return StartsWith(record->key, group.sort); });
        if (held) gLists.chosen.push_back(Copy(group.heading));
    }
    // Brings each appended heading to its group: its key is the bare sort key, with which the keys
    // of the group's articles begin.
    std::stable_sort(gLists.chosen.begin(), gLists.chosen.end(),
                     [](const RecordPtr& a, const RecordPtr& b) {
                         return CompareLangOrder(a->key.c_str(), b->key.c_str()) < 0;
                     });
}

int32_t DravikChosenCount() { return static_cast<int32_t>(gLists.chosen.size()); }

const ExtraComponentRecord* DravikGetChosenRecord(int32_t index)
{
    return index >= 0 && index < DravikChosenCount()
               ? gLists.chosen[static_cast<size_t>(index)].get()
               : nullptr;
}

// Clears built as well, so the next DravikBuildExtraCatalogue reads the tables again. Record
// pointers handed out from these lists end here.
void DravikFreeExtraLists() { gLists = Lists {}; }

const ExtraTable* DravikGetExtraTable(const Snapper* obj)
{
    return obj ? reinterpret_cast<const ExtraTable*>(
                     GetPropOrNil(obj, &DravikProp::ExtraCompSymTab))
               : nullptr;
}

void DravikSetExtraAmount(const ExtraComponentRecord* record, double amount, Snapper* obj)
{
    if (!record) return;
    StoreCopy(
        *record, obj,
        [](ExtraComponentRecord* copy, const void* v) {
            copy->amount = *static_cast<const double*>(v);
        },
        &amount);
}

// The key stays as it was, so the same row is replaced: "NewArticle_3" keeps its key whatever
// number is typed.
void DravikSetExtraArticle(const ExtraComponentRecord* record, const char* article, Snapper* obj)
{
    if (!record) return;
    const std::string text = Str(article);
    StoreCopy(
        *record, obj,
        [](ExtraComponentRecord* copy, const void* v) {
            copy->article = *static_cast<const std::string*>(v);
        },
        &text);
}

// The descriptionKey is kept. DravikExtraGetParts prints the typed text only for an entry whose
// descriptionKey is empty.
void DravikSetExtraDescription(const ExtraComponentRecord* record, const char* description,
                               Snapper* obj)
{
    if (!record) return;
    const std::string text = Str(description);
    StoreCopy(
        *record, obj,
        [](ExtraComponentRecord* copy, const void* v) {
            copy->description = *static_cast<const std::string*>(v);
        },
        &text);
}

void DravikAddExtraArticle(const ExtraComponentRecord* record, Snapper* obj)
{
    if (!record) return;
    EditTable(obj, [&](ExtraTable** work) {
        // The search goes by article number, not by key: with an entry of that article at amount 2
        // the new amount is 3.
        double amount = 1;
        for (const ExtraComponentRecord* entry : Entries(*work))
            if (entry->article == record->article) {
                amount = 1 + entry->amount;
                break;
            }
        RecordPtr copy = Copy(*record);
        copy->amount = amount;
        const std::string key = copy->key;
        DravikPutExtraEntry(work, key.c_str(), copy.release());
    });
}

void DravikRemoveExtraArticle(const char* key, Snapper* obj)
{
    EditTable(obj, [&](ExtraTable** work) { DravikRemoveExtraEntry(*work, key); });
}

void DravikAddFreeExtraArticle(Snapper* obj)
{
    // Checked here although EditTable checks too, because the counter would otherwise be changed
    // on an object of another class.
    if (!DravikIsExtraComponents(obj)) return;
    const auto counter = static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::NoOfDrawers));
    char key[512];
    mSafeSPrintf(key, "%s_%d", "NewArticle", counter);
    // Nothing here lowers the counter when a row is removed, so its number is not given out again:
    // after "NewArticle_1" and "NewArticle_2" comes "NewArticle_3", even with the first one
    // deleted.
    PutProp(obj, &DravikProp::NoOfDrawers, counter + 1);
    const ExtraComponentRecord record {key, "", "", "", "", 0};
    DravikAddExtraArticle(&record, obj);
}
