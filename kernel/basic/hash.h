// Chained hash tables with a power-of-two bucket count (at least 4); a new entry goes to the head
// of its chain. One header, HashTable, serves three kinds told by their entries:
//   IntHash  word key -> word value      bucket: the top log2(buckets) bits of
//                                        (low half ^ high half of the key) * 0x9E3779B1,
//                                        grows when count / 2 > buckets
//   HashSet  set of words                the same bucket, grows when count / 4 > mask
//   StrHash  string key (copied) -> word bucket h & mask with h = h * 66 + signed byte
// StrHash2 is a two-level string table; FnHash takes the caller's hash and equality.
// Words are pointer-sized, so pointers serve as keys and values on every architecture.
// Users walk a table bucket 0 to mask, each chain from its head, and read count directly.
#pragma once

#include <cstdint>
#include <cstdio>

struct HashTable {
    void** buckets;  // bucket count + 1 chain heads, null when empty
    int mask;        // bucket count - 1
    int count;       // entries
};
using IntHash = HashTable;
using HashSet = HashTable;
using StrHash = HashTable;

// HashSet entry; an IntHash entry extends it with a value (the set's value is its key).
struct HashLink {
    HashLink* next;
    intptr_t key;
};
struct IntHashEntry : HashLink {
    intptr_t value;
};
struct StrHashEntry {
    StrHashEntry* next;
    char* key;  // the table's own copy, its hash before it: freed only by the table
    intptr_t value;
};

int NextPow2(int n);
HashTable* NewHash(int size);
void InitHash(HashTable** variable, int size);
int HashBucketCount(const HashTable* table);

// IntHash
void PutHash(HashTable* table, intptr_t key, intptr_t value);
// For a key the caller knows is absent: no search of its chain, the same table as PutHash's.
void PutNewHash(HashTable* table, intptr_t key, intptr_t value);
intptr_t GetHash(const HashTable* table, intptr_t key);
intptr_t GetHashOrNull(const HashTable* table, intptr_t key);  // 0 for a null table
int IsHashKey(const HashTable* table, intptr_t key);
// Added with value 0 when absent; valid until the next insertion into the table.
IntHashEntry* GetHashEntry(HashTable* table, intptr_t key);
void RemoveHash(HashTable* table, intptr_t key);
void DeleteHash(HashTable* table);  // IntHash and HashSet

// HashSet
void PutHashSet(HashTable* set, intptr_t value);
// For a value the caller knows is absent: no search of its chain, the same set as PutHashSet's.
void PutNewHashSet(HashTable* set, intptr_t value);
int IsInHashSet(const HashTable* set, intptr_t value);  // also an IntHash
void RemoveHashSet(HashTable* set, intptr_t value);
void ClearHashSet(HashTable* set);  // also an IntHash
HashTable* CopyHashSet(const HashTable* set);
void DumpHashSet(const HashTable* set, FILE* stream);
void DeleteHashSetItems(HashTable* set);  // frees every value with free(), then the set

// StrHash; values are never freed except by DeleteStrHashAll (with free()).
void PutStrHash(HashTable* table, const char* key, intptr_t value);
// The table's own key copy: valid until its entry goes, or a later insertion grows the table.
const char* PutStrHashKey(HashTable* table, const char* key, intptr_t value);
// The present key's value, or null once the absent key is added with the value: one search.
intptr_t* FindOrPutStrHash(HashTable* table, const char* key, intptr_t value);
intptr_t GetStrHash(const HashTable* table, const char* key);
int IsStrHashKey(const HashTable* table, const char* key);
void RemoveStrHash(HashTable* table, const char* key);
void ClearStrHash(HashTable* table);
void DeleteStrHash(HashTable* table);
void DeleteStrHashAll(HashTable* table);

// StrHash2: key1 -> inner StrHash; key2 -> value in the inner table.
struct StrHash2 {
    HashTable* outer;
    int innerSize;
};
StrHash2* NewStrHash2(int outerSize, int innerSize);
void PutStrHash2(StrHash2* table, const char* key1, const char* key2, intptr_t value);
intptr_t GetStrHash2(const StrHash2* table, const char* key1, const char* key2);
int IsStrHash2Key(const StrHash2* table, const char* key1, const char* key2);
HashTable* GetStrHash2Inner(const StrHash2* table, const char* key1);
void RemoveStrHash2(StrHash2* table, const char* key1, const char* key2);
int CountStrHash2(const StrHash2* table);
void ClearStrHash2(StrHash2* table);
void DeleteStrHash2(StrHash2* table);

// FnHash: maps (key -> value) and sets (key) with the caller's hash and equality.
typedef uint32_t (*FnHashFunc)(intptr_t key);
typedef int (*FnEqualFunc)(intptr_t storedKey, intptr_t givenKey);
struct FnHashEntry {
    FnHashEntry* next;
    intptr_t key;
    intptr_t value;  // 0 in a set
};
struct FnHash {
    void** buckets;
    int mask;
    int count;
    FnHashFunc hash;
    FnEqualFunc equal;
};
FnHash* NewFnHash(int size, FnHashFunc hash, FnEqualFunc equal);
FnHash* NewPtrFnHash(int size);  // identity hash, pointer equality
FnHashEntry* FindFnHashEntry(const FnHash* table, intptr_t key);
void PutFnHash(FnHash* map, intptr_t key, intptr_t value);
intptr_t GetFnHash(const FnHash* map, intptr_t key);
void AddFnHashSet(FnHash* set, intptr_t key);
void RemoveFnHash(FnHash* table, intptr_t key);
void ClearFnHash(FnHash* table);
void DeleteFnHash(FnHash* table);

// Records chained through a link field at byte offset linkOffset of the caller's record.
int ListIndexOf(const void* first, int linkOffset, const void* record);
void* ListNth(void* first, int linkOffset, int n);
int ListCount(const void* first, int linkOffset);
