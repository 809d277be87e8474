// Chained hash tables: IntHash, HashSet and StrHash over one header, StrHash2 on top of StrHash,
// FnHash with the caller's hash and equality, and the linked-record helpers.
#include "kernel/basic/hash.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/cellpool.h"
#include "kernel/basic/cstr.h"

namespace {

// Smallest bucket count. It is also the one count whose array comes from gSmallBuckets, so
// NewBuckets and FreeBuckets both test for it.
constexpr int kMinBuckets = 4;
// Clearing a table with more buckets than this returns three quarters of them.
constexpr int kShrinkMask = 64;

// The floor keeps NextPow2's results of 1 and 2 out of the tables. Sizes up to 4 give 4 buckets, 5
// gives 8 and 100 gives 128.
int BucketCountFor(int size) { return size > 3 ? NextPow2(size) : kMinBuckets; }

// The small parts of the tables come from cell pools: the objects of a drawing each carry a small
// table, and sets of objects take and give back thousands of entries at once (the notices of a
// turned chain, the marks of a walk).
// The entries of every kind (plain records of three words at most) and the tables' headers
// share one size; the smallest bucket arrays have another.
CellPool<sizeof(IntHashEntry)> gWordCells;
CellPool<sizeof(void*) * (kMinBuckets + 1)> gSmallBuckets;
// Headers and entries are built in the same cells, so each type must fit in an IntHashEntry. An
// entry type that grows past three words has to fail here and not overrun its cell.
static_assert(sizeof(HashTable) <= sizeof(IntHashEntry) &&
              sizeof(StrHashEntry) <= sizeof(IntHashEntry) &&
              sizeof(FnHashEntry) <= sizeof(IntHashEntry));

// Returns bucketCount + 1 null heads. The bucket functions yield at most the mask, so nothing here
// links into the extra last slot.
void** NewBuckets(int bucketCount)
{
    if (bucketCount != kMinBuckets) return new void*[bucketCount + 1]();
    auto** buckets = static_cast<void**>(gSmallBuckets.Take());
    // A cell is raw storage, so the heads are cleared here. The new[] above does the same with its
    // trailing parentheses.
    std::fill(buckets, buckets + kMinBuckets + 1, nullptr);
    return buckets;
}

// The bucket count must be the one the array was made with, since it alone decides between the
// pool and delete[].
void FreeBuckets(void** buckets, int bucketCount)
{
    if (bucketCount == kMinBuckets)
        gSmallBuckets.Give(buckets);
    else
        delete[] buckets;
}

// Buckets, mask and count are unset until InitTable runs on the result.
HashTable* NewHeader() { return new (gWordCells.Take()) HashTable; }
void FreeHeader(HashTable* table) { gWordCells.Give(table); }
// An FnHash also holds two function pointers and is made with plain new, so it must not go to the
// cell pool. DeleteTable picks between the two overloads by the table's type.
void FreeHeader(FnHash* table) { delete table; }

// Overwrites the bucket pointer without freeing the old array: the caller saves or frees that
// first. An FnHash's hash and equal stay as they are, which lets Rehash and ClearTable call this
// on a live table.
template <class Table> void InitTable(Table* table, int bucketCount)
{
    table->buckets = NewBuckets(bucketCount);
    table->mask = bucketCount - 1;
    table->count = 0;
}

uint32_t WordBucket(const HashTable* table, intptr_t key)
{
    // Objects' addresses share their low bits (alignment, and the strides of the pools they come
    // from), so a bucket taken from them leaves most buckets empty and the rest long. The top bits
    // of the word times 2^32 / golden ratio depend on every bit of it.
    const uint64_t word = static_cast<uintptr_t>(key);
    // Folding brings the high half of a 64-bit word into the product. With 32-bit pointers the
    // high half is 0 and this changes nothing.
    const uint32_t folded = static_cast<uint32_t>(word) ^ static_cast<uint32_t>(word >> 32);
    // The product wraps at 32 bits. With 4 buckets, key 1 gives 0x9E3779B1, whose top two bits are
    // 10, so bucket 2; key 2 gives 0x3C6EF362, so bucket 0.
    const uint32_t mixed = folded * 0x9E3779B1u;
    // The top log2(buckets) bits: mixed * buckets / 2^32, one multiplication on 32 bits too.
    return static_cast<uint32_t>((uint64_t {mixed} * static_cast<uint32_t>(table->mask + 1)) >> 32);
}

uint32_t StrKeyHash(const char* key)
{
    // For "ab" this gives 97 * 66 + 98 = 6500, which is bucket 0 of 4. Longer keys wrap modulo
    // 2^32.
    uint32_t h = 0;
    // The cast to signed char fixes the sign of bytes from 0x80 up, whatever the platform's plain
    // char is: 0xE9 adds -23.
    for (; *key; ++key)
        h = h * 66u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*key)));
    return h;
}

// A table's copy of a key carries the key's hash in the four bytes before its text. The bucket
// takes the hash's low bits, which only the last few bytes of a key reach (66 is even), so keys
// that end alike share a few long chains: the stored hash passes over the others in a chain
// without comparing their texts.
char* NewStoredKey(const char* key, uint32_t hash)
{
    const size_t length = strlen(key);
    auto* block = static_cast<char*>(malloc(sizeof hash + length + 1));
    memcpy(block, &hash, sizeof hash);
    memcpy(block + sizeof hash, key, length + 1);
    // The result points past the start of the malloc block, so it goes back through FreeStoredKey
    // and not through free() directly.
    return block + sizeof hash;
}

// Reads the four bytes before the text, so it takes only pointers made by NewStoredKey, not a
// caller's key.
uint32_t StoredKeyHash(const char* stored)
{
    uint32_t hash;
    memcpy(&hash, stored - sizeof hash, sizeof hash);
    return hash;
}

void FreeStoredKey(char* stored) { free(stored - sizeof(uint32_t)); }

bool IsStoredKey(const char* stored, const char* key, uint32_t hash)
{
    // Equal hashes do not prove equal texts: "ab" and "b " (b, space) both hash to 6500. The
    // strcmp settles those.
    return StoredKeyHash(stored) == hash && strcmp(stored, key) == 0;
}

uint32_t FnBucket(const FnHash* table, intptr_t key)
{
    // Takes the low bits of the caller's hash with no further mixing, so the hash has to vary in
    // its low bits to spread the keys.
    return table->hash(key) & static_cast<uint32_t>(table->mask);
}

// The entry kinds: how an entry is found in its bucket, and how it is freed.
struct WordKind {
    using Entry = HashLink;
    // One kind serves IntHash and HashSet: only the link and the key are needed to place an entry,
    // and both entry types occupy cells of the same pool.
    static uint32_t Bucket(const HashTable* t, const Entry* e) { return WordBucket(t, e->key); }
    static void Free(Entry* e) { gWordCells.Give(e); }
};
struct StrKind {
    using Entry = StrHashEntry;
    static uint32_t Bucket(const HashTable* t, const Entry* e)
    {
        // Uses the hash stored with the key, so growing a string table does not read the texts
        // again.
        return StoredKeyHash(e->key) & static_cast<uint32_t>(t->mask);
    }
    static void Free(Entry* e)
    {
        // The key goes first, because its pointer is read from the cell that is given back next.
        // The value is left to the caller.
        FreeStoredKey(e->key);
        gWordCells.Give(e);
    }
};
struct FnKind {
    using Entry = FnHashEntry;
    // Calls the caller's hash again at each rehash. What a key points to must therefore stay alive
    // and hash the same for as long as it is in the table.
    static uint32_t Bucket(const FnHash* t, const Entry* e) { return FnBucket(t, e->key); }
    static void Free(Entry* e) { gWordCells.Give(e); }
};

template <class Entry, class Table> void LinkAtHead(Table* table, uint32_t bucket, Entry* entry)
{
    // Also counts the entry, which is how Rehash and CopyHashSet arrive at the right count after
    // InitTable has set it to 0.
    entry->next = static_cast<Entry*>(table->buckets[bucket]);
    table->buckets[bucket] = entry;
    ++table->count;
}

// Re-enters every entry into buckets of the new count, walking the old buckets from 0 and each
// chain from its head, each entry going to the head of its new chain.
template <class Kind, class Table> void Rehash(Table* table, int bucketCount)
{
    using Entry = typename Kind::Entry;
    // The old array and mask are kept aside because InitTable replaces both in the table.
    void** old = table->buckets;
    int oldMask = table->mask;
    InitTable(table, bucketCount);
    for (int b = 0; b <= oldMask; ++b) {
        Entry* entry = static_cast<Entry*>(old[b]);
        while (entry) {
            // LinkAtHead overwrites the entry's link, so the rest of the old chain is read first.
            Entry* next = entry->next;
            // The same entry is relinked, not copied. Entries that share a chain before and after
            // end up in reverse order, so growth changes the order a walk sees, and an insertion
            // in the middle of a walk can free the array being walked.
            LinkAtHead(table, Kind::Bucket(table, entry), entry);
            entry = next;
        }
    }
    FreeBuckets(old, oldMask + 1);
}

// Growth of the integer maps: half the count above the bucket count.
template <class Kind, class Table> bool GrowMap(Table* table)
{
    // With 4 buckets, 9 entries give half = 4 and no growth; the 10th gives 5, and the table goes
    // to 8 buckets. The result tells the caller that the entries were rehashed.
    int half = table->count / 2;
    if (half <= table->mask + 1) return false;
    Rehash<Kind>(table, std::max(NextPow2(half), kMinBuckets));
    return true;
}

// Growth of the sets and string maps: a quarter of the count above the mask.
template <class Kind, class Table> bool GrowSet(Table* table)
{
    // With 4 buckets the mask is 3, so the 16th entry triggers growth (16 / 4 = 4), to
    // NextPow2(16) = 16 buckets. The next growth comes at 64 entries, to 64 buckets.
    if (table->count / 4 <= table->mask) return false;
    Rehash<Kind>(table, std::max(NextPow2(table->count), kMinBuckets));
    return true;
}

// Frees every entry, and returns most of a large bucket array.
template <class Kind, class Table> void ClearTable(Table* table)
{
    using Entry = typename Kind::Entry;
    for (int b = 0; b <= table->mask; ++b) {
        Entry* entry = static_cast<Entry*>(table->buckets[b]);
        while (entry) {
            // The link is read before Free gives the entry's cell back.
            Entry* next = entry->next;
            Kind::Free(entry);
            entry = next;
        }
        table->buckets[b] = nullptr;
    }
    // A table of 64 buckets has mask 63 and keeps its array. One of 128 has mask 127 and restarts
    // with NextPow2(31) = 32. The old array is freed while the mask still gives its size.
    if (table->mask > kShrinkMask) {
        FreeBuckets(table->buckets, table->mask + 1);
        InitTable(table, NextPow2(table->mask / 4));
    }
    table->count = 0;
}

template <class Kind, class Table> void DeleteTable(Table* table)
{
    if (!table) return;
    ClearTable<Kind>(table);
    // ClearTable may have swapped the array for a smaller one, so the pointer and mask are read
    // from the table only now.
    FreeBuckets(table->buckets, table->mask + 1);
    FreeHeader(table);
}

// Unlinks and frees the first entry that matches.
template <class Kind, class Table, class Match>
void RemoveEntry(Table* table, uint32_t bucket, Match matches)
{
    using Entry = typename Kind::Entry;
    // Trails one entry behind the walk; null means the match is the chain's head and the bucket
    // itself must be changed.
    Entry* previous = nullptr;
    for (Entry* entry = static_cast<Entry*>(table->buckets[bucket]); entry;
         previous = entry, entry = entry->next) {
        if (matches(entry)) {
            if (previous)
                previous->next = entry->next;
            else
                table->buckets[bucket] = entry->next;
            // Nothing reads the entry or the key sought after this, so the caller may pass the
            // table's own copy of a key. The bucket array does not shrink on removal.
            Kind::Free(entry);
            --table->count;
            return;
        }
    }
}

HashLink* FindWord(const HashTable* table, intptr_t key)
{
    HashLink* entry = static_cast<HashLink*>(table->buckets[WordBucket(table, key)]);
    while (entry && entry->key != key) entry = entry->next;
    return entry;
}

StrHashEntry* FindStr(const HashTable* table, const char* key)
{
    const uint32_t hash = StrKeyHash(key);
    auto* entry = static_cast<StrHashEntry*>(table->buckets[hash & uint32_t(table->mask)]);
    while (entry && !IsStoredKey(entry->key, key, hash)) entry = entry->next;
    return entry;
}

// Neither looks for the key nor grows the table; the callers do both. The same holds for the other
// Add...Entry helpers.
IntHashEntry* AddIntEntry(HashTable* table, intptr_t key, intptr_t value)
{
    IntHashEntry* entry = new (gWordCells.Take()) IntHashEntry;
    entry->key = key;
    entry->value = value;
    // The explicit HashLink makes the bucket hold a HashLink pointer, the type FindWord casts it
    // back to.
    LinkAtHead<HashLink>(table, WordBucket(table, key), entry);
    return entry;
}

HashLink* AddSetEntry(HashTable* set, intptr_t value)
{
    // A set's entry has no value field, though it takes a whole cell.
    HashLink* entry = new (gWordCells.Take()) HashLink;
    entry->key = value;
    LinkAtHead(set, WordBucket(set, value), entry);
    return entry;
}

StrHashEntry* AddStrEntry(HashTable* table, const char* key, intptr_t value)
{
    StrHashEntry* entry = new (gWordCells.Take()) StrHashEntry;
    const uint32_t hash = StrKeyHash(key);
    entry->key = NewStoredKey(key, hash);
    entry->value = value;
    LinkAtHead(table, hash & uint32_t(table->mask), entry);
    return entry;
}

FnHashEntry* AddFnEntry(FnHash* table, intptr_t key, intptr_t value)
{
    FnHashEntry* entry = new (gWordCells.Take()) FnHashEntry;
    entry->key = key;
    entry->value = value;
    LinkAtHead(table, FnBucket(table, key), entry);
    return entry;
}

// Keeps the low 32 bits. Keys that differ only above them share a hash, and SamePointer, comparing
// whole words, tells them apart.
uint32_t IdentityHash(intptr_t key) { return static_cast<uint32_t>(static_cast<uintptr_t>(key)); }

int SamePointer(intptr_t storedKey, intptr_t givenKey) { return storedKey == givenKey; }

// linkOffset is in bytes, and memcpy reads the link without knowing the record's type. The record
// must not be null.
const void* LinkOf(const void* record, int linkOffset)
{
    const void* next;
    memcpy(&next, static_cast<const char*>(record) + linkOffset, sizeof next);
    return next;
}

}  // namespace

// ---- Shared ----

int NextPow2(int n)
{
    // Gives the smallest power of two not below n: 1 gives 1, 5 gives 8, 8 gives 8. Zero and
    // negatives give 2. The loop stops at 2^30, before the shift could overflow an int, so a
    // larger n gets 2^30.
    if (n <= 0) return 2;
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

// The header does not record which kind of table it is. The caller must keep to the functions of
// one kind; deleting a StrHash with DeleteHash, for example, would leave its key copies allocated.
HashTable* NewHash(int size)
{
    HashTable* table = NewHeader();
    InitTable(table, BucketCountFor(size));
    return table;
}

void InitHash(HashTable** variable, int size)
{
    // An existing table is kept as it is, and the size is then ignored.
    if (!*variable) *variable = NewHash(size);
}

int HashBucketCount(const HashTable* table) { return table->mask + 1; }

// ---- IntHash ----

void PutHash(HashTable* table, intptr_t key, intptr_t value)
{
    if (HashLink* found = FindWord(table, key)) {
        // The cast holds for entries made by AddIntEntry. A HashSet's entries are bare HashLinks,
        // so the functions that touch a value must not be used on one.
        static_cast<IntHashEntry*>(found)->value = value;
        return;
    }
    AddIntEntry(table, key, value);
    GrowMap<WordKind>(table);
}

// If the key were present after all, the table would hold and count two entries for it. Lookups
// would reach the one nearer the head, and a rehash reverses that order.
void PutNewHash(HashTable* table, intptr_t key, intptr_t value)
{
    AddIntEntry(table, key, value);
    GrowMap<WordKind>(table);
}

// A result of 0 means either an absent key or a stored 0; IsHashKey tells them apart.
intptr_t GetHash(const HashTable* table, intptr_t key)
{
    HashLink* found = FindWord(table, key);
    return found ? static_cast<IntHashEntry*>(found)->value : 0;
}

intptr_t GetHashOrNull(const HashTable* table, intptr_t key)
{
    return table ? GetHash(table, key) : 0;
}

int IsHashKey(const HashTable* table, intptr_t key) { return FindWord(table, key) != nullptr; }

IntHashEntry* GetHashEntry(HashTable* table, intptr_t key)
{
    if (HashLink* found = FindWord(table, key)) return static_cast<IntHashEntry*>(found);
    // Starting from 0 lets a caller count with ++GetHashEntry(table, key)->value and no separate
    // first insertion.
    IntHashEntry* entry = AddIntEntry(table, key, 0);
    if (GrowMap<WordKind>(table)) entry = static_cast<IntHashEntry*>(FindWord(table, key));
    return entry;
}

void RemoveHash(HashTable* table, intptr_t key)
{
    // An absent key leaves the table unchanged.
    RemoveEntry<WordKind>(table, WordBucket(table, key),
                          [key](const HashLink* e) { return e->key == key; });
}

void DeleteHash(HashTable* table) { DeleteTable<WordKind>(table); }

// ---- HashSet ----

void PutHashSet(HashTable* set, intptr_t value)
{
    if (FindWord(set, value)) return;
    AddSetEntry(set, value);
    GrowSet<WordKind>(set);
}

void PutNewHashSet(HashTable* set, intptr_t value)
{
    AddSetEntry(set, value);
    GrowSet<WordKind>(set);
}

int IsInHashSet(const HashTable* set, intptr_t value) { return FindWord(set, value) != nullptr; }

void RemoveHashSet(HashTable* set, intptr_t value)
{
    RemoveEntry<WordKind>(set, WordBucket(set, value),
                          [value](const HashLink* e) { return e->key == value; });
}

void ClearHashSet(HashTable* set) { ClearTable<WordKind>(set); }

// Copies the words, not what they point to, so DeleteHashSetItems may be used on only one of the
// two sets. With the same bucket count the entries stay in the same buckets, each chain reversed,
// and no growth check is needed.
HashTable* CopyHashSet(const HashTable* set)
{
    HashTable* copy = NewHeader();
    InitTable(copy, set->mask + 1);
    for (int b = 0; b <= set->mask; ++b)
        for (HashLink* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next)
            AddSetEntry(copy, e->key);
    return copy;
}

void DumpHashSet(const HashTable* set, FILE* stream)
{
    // The whole text is built first and written in one call. Values come out in hex without a
    // prefix, so a set holding 255 prints as "[HASHSET ff ]", with no newline.
    std::string text = "[HASHSET ";
    char word[32];
    for (int b = 0; b <= set->mask; ++b) {
        for (HashLink* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            snprintf(word, sizeof word, "%" PRIxPTR " ", static_cast<uintptr_t>(e->key));
            text += word;
        }
    }
    text += "]";
    // A null stream and the two standard ones go to zprintf; other streams are written directly.
    if (!stream || stream == stdout || stream == stderr)
        zprintf("%s", text.c_str());
    else
        fputs(text.c_str(), stream);
}

// Each value must be 0 or a distinct malloc block. The set itself must not be null, although
// DeleteHash accepts that.
void DeleteHashSetItems(HashTable* set)
{
    for (int b = 0; b <= set->mask; ++b)
        for (HashLink* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next)
            free(reinterpret_cast<void*>(e->key));
    DeleteHash(set);
}

// ---- StrHash ----

const char* PutStrHashKey(HashTable* table, const char* key, intptr_t value)
{
    if (StrHashEntry* found = FindStr(table, key)) {
        // The stored key copy stays, so a key pointer returned earlier for this entry keeps
        // pointing to live text.
        found->value = value;
        return found->key;
    }
    StrHashEntry* entry = AddStrEntry(table, key, value);
    if (GrowSet<StrKind>(table)) entry = FindStr(table, key);
    return entry->key;
}

intptr_t* FindOrPutStrHash(HashTable* table, const char* key, intptr_t value)
{
    // The value passed in is not stored when the key is present; the caller can change the old one
    // through the pointer.
    if (StrHashEntry* found = FindStr(table, key)) return &found->value;
    AddStrEntry(table, key, value);
    GrowSet<StrKind>(table);
    return nullptr;
}

void PutStrHash(HashTable* table, const char* key, intptr_t value)
{
    PutStrHashKey(table, key, value);
}

intptr_t GetStrHash(const HashTable* table, const char* key)
{
    StrHashEntry* found = FindStr(table, key);
    return found ? found->value : 0;
}

int IsStrHashKey(const HashTable* table, const char* key) { return FindStr(table, key) != nullptr; }

void RemoveStrHash(HashTable* table, const char* key)
{
    // Computed once, for both the bucket and the comparison along the chain.
    const uint32_t hash = StrKeyHash(key);
    RemoveEntry<StrKind>(table, hash & uint32_t(table->mask), [key, hash](const StrHashEntry* e) {
        return IsStoredKey(e->key, key, hash);
    });
}

void ClearStrHash(HashTable* table) { ClearTable<StrKind>(table); }

void DeleteStrHash(HashTable* table) { DeleteTable<StrKind>(table); }

void DeleteStrHashAll(HashTable* table)
{
    if (!table) return;
    // The values go first, while the entries that hold them still exist. Each must be 0 or a
    // malloc block that appears only once.
    for (int b = 0; b <= table->mask; ++b)
        for (StrHashEntry* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next)
            free(reinterpret_cast<void*>(e->value));
    DeleteStrHash(table);
}

// ---- StrHash2 ----

namespace {

HashTable* InnerOf(const StrHash2* table, const char* key1)
{
    // GetStrHash's 0 for an absent key becomes a null pointer here, which the callers read as "no
    // inner table".
    return reinterpret_cast<HashTable*>(GetStrHash(table->outer, key1));
}

// Leaves the outer entries pointing to freed tables, so the caller must clear or delete the outer
// table straight after.
void DeleteInnerTables(StrHash2* table)
{
    HashTable* outer = table->outer;
    for (int b = 0; b <= outer->mask; ++b)
        for (StrHashEntry* e = static_cast<StrHashEntry*>(outer->buckets[b]); e; e = e->next)
            DeleteStrHash(reinterpret_cast<HashTable*>(e->value));
}

}  // namespace

StrHash2* NewStrHash2(int outerSize, int innerSize)
{
    StrHash2* table = new StrHash2;
    table->outer = NewHash(outerSize);
    // Kept for later: inner tables are made one by one, when PutStrHash2 first meets a key1.
    table->innerSize = innerSize;
    return table;
}

void PutStrHash2(StrHash2* table, const char* key1, const char* key2, intptr_t value)
{
    HashTable* inner = InnerOf(table, key1);
    if (!inner) {
        inner = NewHash(table->innerSize);
        PutStrHash(table->outer, key1, reinterpret_cast<intptr_t>(inner));
    }
    PutStrHash(inner, key2, value);
}

intptr_t GetStrHash2(const StrHash2* table, const char* key1, const char* key2)
{
    HashTable* inner = InnerOf(table, key1);
    return inner ? GetStrHash(inner, key2) : 0;
}

int IsStrHash2Key(const StrHash2* table, const char* key1, const char* key2)
{
    HashTable* inner = InnerOf(table, key1);
    return inner ? IsStrHashKey(inner, key2) : 0;
}

HashTable* GetStrHash2Inner(const StrHash2* table, const char* key1)
{
    // The inner table still belongs to the StrHash2, and it is freed when RemoveStrHash2 takes its
    // last key2.
    return InnerOf(table, key1);
}

void RemoveStrHash2(StrHash2* table, const char* key1, const char* key2)
{
    HashTable* inner = InnerOf(table, key1);
    if (!inner) return;
    RemoveStrHash(inner, key2);
    // An inner table does not stay behind empty, so a key1 is present only while it has some key2.
    // The outer table does not free its values, hence the separate delete before the entry is
    // removed.
    if (inner->count == 0) {
        DeleteStrHash(inner);
        RemoveStrHash(table->outer, key1);
    }
}

// Counts the distinct key1s, not the pairs: (a, x), (a, y) and (b, x) give 2.
int CountStrHash2(const StrHash2* table) { return table->outer->count; }

void ClearStrHash2(StrHash2* table)
{
    DeleteInnerTables(table);
    ClearStrHash(table->outer);
}

void DeleteStrHash2(StrHash2* table)
{
    if (!table) return;
    DeleteInnerTables(table);
    DeleteStrHash(table->outer);
    delete table;
}

// ---- FnHash ----

FnHash* NewFnHash(int size, FnHashFunc hash, FnEqualFunc equal)
{
    FnHash* table = new FnHash;
    InitTable(table, BucketCountFor(size));
    table->hash = hash;
    table->equal = equal;
    return table;
}

FnHash* NewPtrFnHash(int size) { return NewFnHash(size, IdentityHash, SamePointer); }

FnHashEntry* FindFnHashEntry(const FnHash* table, intptr_t key)
{
    // The stored key is passed to equal first and the sought key second, for functions that treat
    // the two differently.
    FnHashEntry* entry = static_cast<FnHashEntry*>(table->buckets[FnBucket(table, key)]);
    while (entry && !table->equal(entry->key, key)) entry = entry->next;
    return entry;
}

void PutFnHash(FnHash* map, intptr_t key, intptr_t value)
{
    if (FnHashEntry* found = FindFnHashEntry(map, key)) {
        // The key already stored stays, so the one given here is not retained when an equal key is
        // present.
        found->value = value;
        return;
    }
    AddFnEntry(map, key, value);
    GrowMap<FnKind>(map);
}

intptr_t GetFnHash(const FnHash* map, intptr_t key)
{
    FnHashEntry* found = FindFnHashEntry(map, key);
    return found ? found->value : 0;
}

void AddFnHashSet(FnHash* set, intptr_t key)
{
    if (FindFnHashEntry(set, key)) return;
    // The value of 0 means GetFnHash cannot show membership; FindFnHashEntry does, by a non-null
    // result.
    AddFnEntry(set, key, 0);
    GrowSet<FnKind>(set);
}

void RemoveFnHash(FnHash* table, intptr_t key)
{
    const FnHash* t = table;
    // Frees the entry only. If the key points to something the caller owns, the caller releases it
    // afterwards, since equal still reads it during the search.
    RemoveEntry<FnKind>(table, FnBucket(table, key),
                        [t, key](const FnHashEntry* e) { return t->equal(e->key, key) != 0; });
}

// The hash and equality functions remain, so the table can be filled again at once.
void ClearFnHash(FnHash* table) { ClearTable<FnKind>(table); }

void DeleteFnHash(FnHash* table) { DeleteTable<FnKind>(table); }

// ---- Linked records ----

int ListIndexOf(const void* first, int linkOffset, const void* record)
{
    int index = 0;
    for (const void* r = first; r; r = LinkOf(r, linkOffset), ++index)
        if (r == record) return index;
    return -1;
}

// Counts from 0 and gives null past the end: in a list of three, n = 2 is the last record and n =
// 3 is null. A negative n gives the first record.
void* ListNth(void* first, int linkOffset, int n)
{
    const void* r = first;
    for (int i = 0; i < n && r; ++i) r = LinkOf(r, linkOffset);
    return const_cast<void*>(r);
}

// Walks the whole chain at each call, so it must end in a null link. A null first record counts as
// 0.
int ListCount(const void* first, int linkOffset)
{
    int count = 0;
    for (const void* r = first; r; r = LinkOf(r, linkOffset)) ++count;
    return count;
}
