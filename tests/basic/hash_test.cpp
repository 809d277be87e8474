// Hash tables: bucket maths, string hashing, chain order, growth thresholds, clearing, kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/basic/hash.h"
#include "tests/support/temp_dir.h"

namespace {

// Keys of one bucket in chain order (head first).
std::vector<intptr_t> WordChain(const HashTable* table, int bucket)
{
    std::vector<intptr_t> keys;
    // The slots are untyped, so the head is cast to the link that map and set entries have in
    // common; the helper therefore serves both kinds.
    for (auto* e = static_cast<HashLink*>(table->buckets[bucket]); e; e = e->next)
        keys.push_back(e->key);
    return keys;
}

// Looks through all buckets instead of computing a hash, so the answer shows where the table
// really put the key. Gives -1 when the key is nowhere.
int WordBucketOf(const HashTable* table, intptr_t key)
{
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<HashLink*>(table->buckets[b]); e; e = e->next)
            if (e->key == key) return b;
    return -1;
}

// The same search for string tables, comparing text because the table holds its own copies of the
// keys.
int StrBucketOf(const HashTable* table, const char* key)
{
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next)
            if (strcmp(e->key, key) == 0) return b;
    return -1;
}

// Compares the stored word itself and not through the table's equality function, so a caller has
// to pass the very key that is stored.
int FnBucketOf(const FnHash* table, intptr_t key)
{
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<FnHashEntry*>(table->buckets[b]); e; e = e->next)
            if (e->key == key) return b;
    return -1;
}

}  // namespace

TEST(Hash, NextPow2AndBucketCounts)
{
    // Exact powers stay as they are and others round up. Zero and negative numbers give 2, not 1,
    // which is the result for 1 alone.
    struct Case {
        int n, pow2;
    } pows[] = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {0, 2}, {-5, 2}, {1000, 1024}};
    for (const Case& c : pows) EXPECT_EQ(NextPow2(c.n), c.pow2) << c.n;

    struct Size {
        // A table has at least 4 buckets whatever size is asked for, and the mask is always one
        // less than the count so that it covers every index.
        int size, buckets;
    } sizes[] = {{0, 4}, {-1, 4}, {1, 4}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {100, 128}};
    for (const Size& c : sizes) {
        HashTable* table = NewHash(c.size);
        EXPECT_EQ(HashBucketCount(table), c.buckets) << c.size;
        EXPECT_EQ(table->mask, c.buckets - 1);
        EXPECT_EQ(table->count, 0);
        // The loop runs one past the last bucket on purpose: the array has an extra slot, and that
        // has to be null as well.
        for (int b = 0; b <= table->mask + 1; ++b) EXPECT_EQ(table->buckets[b], nullptr);
        DeleteHash(table);
    }

    HashTable* variable = nullptr;
    // Creates a table only when the variable is still null. The second call finds one, so its size
    // of 100 is ignored and the 16 buckets made for 9 remain.
    InitHash(&variable, 9);
    ASSERT_NE(variable, nullptr);
    HashTable* held = variable;
    InitHash(&variable, 100);
    EXPECT_EQ(variable, held);
    EXPECT_EQ(HashBucketCount(variable), 16);
    DeleteHash(variable);
}

TEST(Hash, WordKeysPickBucketByTheTopBitsOfAGoldenRatioProduct)
{
    // Buckets of (key * 0x9E3779B1 mod 2^32) >> (32 - log2 buckets), computed independently with
    // python3. Keys below 16 no longer share one bucket.
    struct Case {
        intptr_t key;
        int buckets, bucket;
    } cases[] = {{0x0, 4, 0},          {0x10, 4, 3},   {0x20, 4, 3},    {0x50, 4, 1},
                 {0x3, 4, 3},          {0x4, 4, 1},    {0x3f0, 64, 62}, {0x400, 64, 55},
                 {0x12345678, 64, 61}, {0x10, 64, 56}, {0x1, 64, 39},   {0x2, 64, 15}};
    // For key 0x10 the product is 0xE3779B10. Its top 2 bits give bucket 3 of 4, and its top 6
    // bits give bucket 56 of 64.
    for (const Case& c : cases) {
        HashTable* table = NewHash(c.buckets);
        PutHash(table, c.key, 1);
        // The expected index holds for exactly this number of buckets, so a different size ends
        // the test here.
        ASSERT_EQ(HashBucketCount(table), c.buckets);
        EXPECT_EQ(WordBucketOf(table, c.key), c.bucket) << c.key << " in " << c.buckets;
        DeleteHash(table);
    }
    if constexpr (sizeof(intptr_t) == 8) {
        // A wide address folds its upper half in: 0x1'2345'6780 hashes as 0x2345'6781.
        HashTable* wide = NewHash(64);
        // The low half 0x23456780 combined with the upper half 1 gives 0x23456781, the key put
        // next. Both must therefore land in one bucket while remaining two keys.
        const intptr_t high = static_cast<intptr_t>((uint64_t {1} << 32) | 0x23456780u);
        PutHash(wide, high, 1);
        PutHash(wide, 0x23456781, 2);
        EXPECT_EQ(WordBucketOf(wide, high), WordBucketOf(wide, 0x23456781));
        DeleteHash(wide);
    }
}

// Objects of one size sit at strides of a power of two times 16 (pools, aligned allocations): the
// buckets taken from their low address bits left most buckets empty and the others long, so that
// every search walked tens of entries. Every stride keeps the chains near the table's load.
TEST(Hash, AddressesAtPoolStridesKeepTheirChainsShort)
{
    for (bool set : {false, true}) {
        // Includes strides that are no power of two, 48 and 144, so that the spread does not
        // depend on one regular pattern.
        for (intptr_t stride : {16, 32, 48, 128, 144, 256, 1024, 4096, 65536}) {
            SCOPED_TRACE(std::string(set ? "set" : "map") + ", stride " + std::to_string(stride));
            HashTable* table = NewHash(4);
            const intptr_t base = 0x2a40000;
            for (int i = 0; i < 8000; ++i)
                set ? PutHashSet(table, base + i * stride) : PutHash(table, base + i * stride, i);
            size_t longest = 0;
            int used = 0;
            for (int b = 0; b <= table->mask; ++b) {
                const size_t length = WordChain(table, b).size();
                longest = std::max(longest, length);
                used += length > 0;
            }
            // By the growth rules both kinds end with 4096 buckets, so the load is about 1.95. The
            // limit is then 3 * 1.95 + 4, about 9.9, which allows at most 9 entries in a chain and
            // asks for at least 2048 buckets in use.
            const double load = 8000.0 / HashBucketCount(table);
            EXPECT_LE(static_cast<double>(longest), 3 * load + 4);
            // At least half the buckets in use (the low bits left an eighth or less for strides
            // of 128 bytes and more).
            EXPECT_GE(used, HashBucketCount(table) / 2) << load;
            for (int i = 0; i < 8000; i += 97) ASSERT_EQ(IsHashKey(table, base + i * stride), 1);
            // One stride below the first address was never put, so a hit here would mean that keys
            // are confused.
            EXPECT_EQ(IsHashKey(table, base - stride), 0);
            DeleteHash(table);
        }
    }
}

TEST(Hash, StringKeysHashTimes66PlusSignedByte)
{
    // Buckets of h & 63 with h = h * 66 + signed byte, computed independently with python3.
    struct Case {
        const char* key;
        int bucket;
    } cases[] = {{"AB", 4},                                    // 65 * 66 + 66 = 4356
                 {"\xe9", 41},                                 // -23 -> 0xFFFFFFE9
                 {"abcdefghijklmnop", 14},                     // wraps: 0x776EDC4E
                 {"Z\xfcrich", 34},                            // 0x3B7E2122
                 {"StdCommon:property(PermanentGroup)", 21}};  // 0x03FBA155
    HashTable* table = NewHash(64);
    for (const Case& c : cases) PutStrHash(table, c.key, 1);
    for (const Case& c : cases) EXPECT_EQ(StrBucketOf(table, c.key), c.bucket) << c.key;
    DeleteStrHash(table);
}

TEST(Hash, NewEntriesGoToTheHeadOfTheirChain)
{
    HashTable* table = NewHash(4);
    // All three keys fall into bucket 3 and are too few to make the table grow, so the chain shows
    // nothing but the order of insertion.
    for (intptr_t key : {0x10, 0x20, 0x90}) PutHash(table, key, key);
    EXPECT_EQ(WordChain(table, 3), (std::vector<intptr_t> {0x90, 0x20, 0x10}));
    DeleteHash(table);
}

TEST(Hash, IntHashGrowsWhenHalfTheCountExceedsTheBuckets)
{
    HashTable* table = NewHash(4);
    for (int i = 0; i < 40; ++i) {
        PutHash(table, 0x10 * i, i);
        int entries = i + 1;
        // The halves are whole numbers. With 4 buckets 9 entries give 4, which is not more than 4,
        // and the tenth gives 5 and makes 8 buckets. In the same way 18 entries lead to 16 and 34
        // to 32.
        int expected = entries < 10 ? 4 : entries < 18 ? 8 : entries < 34 ? 16 : 32;
        EXPECT_EQ(HashBucketCount(table), expected) << entries;
        EXPECT_EQ(table->count, entries);
    }
    for (int i = 0; i < 40; ++i) EXPECT_EQ(GetHash(table, 0x10 * i), i);
    DeleteHash(table);
}

TEST(Hash, RehashWalksOldBucketsInOrderAndPutsEachAtTheHead)
{
    HashTable* table = NewHash(4);
    // The tenth key triggers the growth, so the chains below have been rebuilt exactly once.
    for (int i = 0; i < 10; ++i) PutHash(table, 0x10 * i, i);
    ASSERT_EQ(HashBucketCount(table), 8);
    // Old bucket 0 held 0x80, 0x70, 0x00 and bucket 3 0x90, 0x20, 0x10 (newest first); each
    // walked from its head into 8 buckets.
    EXPECT_EQ(WordChain(table, 0), (std::vector<intptr_t> {0x00, 0x80}));
    // Doubling uses one more top bit of the product, so old bucket 0 splits into 0 and 1, and old
    // bucket 3 into 6 and 7. Entries that stay together come out in reverse order, because each is
    // put at the head in turn.
    EXPECT_EQ(WordChain(table, 1), (std::vector<intptr_t> {0x70}));
    EXPECT_EQ(WordChain(table, 6), (std::vector<intptr_t> {0x20}));
    EXPECT_EQ(WordChain(table, 7), (std::vector<intptr_t> {0x10, 0x90}));
    DeleteHash(table);
}

TEST(Hash, SetsAndStringMapsGrowWhenAQuarterOfTheCountExceedsTheMask)
{
    HashTable* set = NewHash(4);
    HashTable* strings = NewHash(4);
    for (int i = 0; i < 70; ++i) {
        PutHashSet(set, 0x10 * i);
        PutStrHash(strings, std::to_string(i).c_str(), i);
        int entries = i + 1;
        // Here the count divided by 4 is compared with the mask, one less than the buckets: 15 / 4
        // = 3 does not exceed 3, but 16 / 4 = 4 does. The new size comes from the whole count, so
        // tables of this kind grow fourfold, from 4 to 16 to 64.
        int expected = entries < 16 ? 4 : entries < 64 ? 16 : 64;
        EXPECT_EQ(HashBucketCount(set), expected) << entries;
        EXPECT_EQ(HashBucketCount(strings), expected) << entries;
    }
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(IsInHashSet(set, 0x10 * i), 1);
        EXPECT_EQ(GetStrHash(strings, std::to_string(i).c_str()), i);
    }
    EXPECT_EQ(set->count, 70);
    EXPECT_EQ(strings->count, 70);
    DeleteHash(set);
    DeleteStrHash(strings);
}

TEST(Hash, ReplaceAndRemoveKeepTheCountHonest)
{
    HashTable* table = NewHash(4);
    PutHash(table, 7, 1);
    // A second put of the same key replaces the value and adds no entry.
    PutHash(table, 7, 2);
    EXPECT_EQ(table->count, 1);
    EXPECT_EQ(GetHash(table, 7), 2);
    EXPECT_EQ(IsHashKey(table, 7), 1);
    EXPECT_EQ(IsHashKey(table, 8), 0);
    // An absent key reads as 0, the same as a stored 0, so only IsHashKey tells the two apart.
    EXPECT_EQ(GetHash(table, 8), 0);
    // This variant also accepts a null table and answers 0.
    EXPECT_EQ(GetHashOrNull(nullptr, 7), 0);
    EXPECT_EQ(GetHashOrNull(table, 7), 2);
    // Removing an absent key must not lower the count, or the growth checks would work from a
    // wrong number.
    RemoveHash(table, 8);
    EXPECT_EQ(table->count, 1);
    RemoveHash(table, 7);
    EXPECT_EQ(table->count, 0);
    EXPECT_EQ(IsHashKey(table, 7), 0);

    // The map is empty by now, so its buckets can be used as a set without entries of both kinds
    // sharing a chain.
    PutHashSet(table, 5);
    PutHashSet(table, 5);
    EXPECT_EQ(table->count, 1);
    RemoveHashSet(table, 6);
    EXPECT_EQ(table->count, 1);
    RemoveHashSet(table, 5);
    EXPECT_EQ(table->count, 0);
    DeleteHash(table);

    HashTable* strings = NewHash(4);
    PutStrHash(strings, "k", 1);
    PutStrHash(strings, "k", 2);
    EXPECT_EQ(strings->count, 1);
    EXPECT_EQ(GetStrHash(strings, "k"), 2);
    RemoveStrHash(strings, "absent");
    EXPECT_EQ(strings->count, 1);
    RemoveStrHash(strings, "k");
    EXPECT_EQ(strings->count, 0);
    EXPECT_EQ(IsStrHashKey(strings, "k"), 0);
    DeleteStrHash(strings);
}

TEST(Hash, GetHashEntryAddsAndSurvivesGrowth)
{
    HashTable* table = NewHash(4);
    for (int i = 0; i < 9; ++i) PutHash(table, 0x10 * i, i);
    // An absent key is added with value 0, and the entry returned must be the one in the table
    // after the growth, not a leftover of the old array.
    IntHashEntry* entry = GetHashEntry(table, 0x1000);  // the tenth entry grows the table
    EXPECT_EQ(HashBucketCount(table), 8);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key, 0x1000);
    EXPECT_EQ(entry->value, 0);
    // Writing through the entry changes the stored value, so no second put is needed.
    entry->value = 42;
    EXPECT_EQ(GetHash(table, 0x1000), 42);
    EXPECT_EQ(GetHashEntry(table, 0x1000), entry);
    EXPECT_EQ(table->count, 10);
    DeleteHash(table);
}

TEST(Hash, StrHashKeepsItsOwnKeyCopies)
{
    HashTable* table = NewHash(4);
    char key[] = "name";
    // The pointer returned is the table's own copy of the key. Changing the caller's text
    // afterwards must not alter the key, which the lookup of "name" confirms.
    const char* own = PutStrHashKey(table, key, 1);
    EXPECT_NE(own, key);
    EXPECT_STREQ(own, "name");
    key[0] = 'X';
    EXPECT_EQ(GetStrHash(table, "name"), 1);
    // Putting the key again replaces the value but keeps the first copy, so pointers to it stay
    // usable.
    EXPECT_EQ(PutStrHashKey(table, "name", 2), own);  // not copied again
    // With "name" these make 15 entries, one short of growth: 15 / 4 = 3 does not exceed the mask
    // of 3.
    for (int i = 0; i < 14; ++i) PutStrHash(table, std::to_string(i).c_str(), i);
    const char* grown = PutStrHashKey(table, "last", 3);  // the sixteenth entry grows the table
    EXPECT_EQ(HashBucketCount(table), 16);
    EXPECT_STREQ(grown, "last");
    EXPECT_EQ(StrBucketOf(table, grown), StrBucketOf(table, "last"));
    DeleteStrHash(table);

    HashTable* owning = NewHash(4);
    // The values are malloc blocks to which the test keeps no pointer, so the table owns them
    // until the final call.
    PutStrHash(owning, "a", reinterpret_cast<intptr_t>(malloc(16)));
    PutStrHash(owning, "b", reinterpret_cast<intptr_t>(malloc(16)));
    DeleteStrHashAll(owning);
}

// Keys that end alike crowd a few buckets (the hash's low bits come from the last bytes), and
// keys of the same hash ("ab" and "b ", 97 * 66 + 98 = 98 * 66 + 32) share one chain: each is
// found, replaced and removed as itself; FindOrPutStrHash adds once and then answers the value.
TEST(Hash, KeysOfOneChainAndOfOneHashStayApart)
{
    // With 4096 buckets only the last 12 bytes of a key affect its bucket, and the last 8 are the
    // same in all these keys. The 3000 keys are also too few to make the table grow, so the
    // crowding lasts through the test.
    HashTable* table = NewHash(4096);
    std::vector<std::string> keys;
    for (int i = 0; i < 3000; ++i)
        keys.push_back("StdCommon_Picture_0." + std::to_string(300 + i) + "x0.02 m_");
    // Null means the key was just added. For a key already present the result points to its value,
    // so a stored 0, as for the first key, cannot be mistaken for an addition.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(FindOrPutStrHash(table, keys[i].c_str(), intptr_t(i)), nullptr);
    int longest = 0;
    for (int b = 0; b <= table->mask; ++b) {
        int length = 0;
        for (auto* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next) length++;
        longest = std::max(longest, length);
    }
    EXPECT_GT(longest, 20);  // the crowding this case is about
    for (size_t i = 0; i < keys.size(); ++i) {
        // The -1 must be ignored because the key exists; the check below finds the first value
        // unchanged.
        intptr_t* value = FindOrPutStrHash(table, keys[i].c_str(), -1);
        ASSERT_NE(value, nullptr) << keys[i];
        EXPECT_EQ(*value, intptr_t(i));
    }
    // Removes the even-numbered keys from the crowded chains, taking entries from different places
    // in them. The odd ones must survive, which is why i % 2 is the expected answer.
    for (size_t i = 0; i < keys.size(); i += 2) RemoveStrHash(table, keys[i].c_str());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(IsStrHashKey(table, keys[i].c_str()), int(i % 2)) << keys[i];
    EXPECT_EQ(table->count, int(keys.size() / 2));

    PutStrHash(table, "ab", 1);
    PutStrHash(table, "b ", 2);
    EXPECT_EQ(StrBucketOf(table, "ab"), StrBucketOf(table, "b "));
    EXPECT_EQ(GetStrHash(table, "ab"), 1);
    EXPECT_EQ(GetStrHash(table, "b "), 2);
    // With equal hashes only the text comparison keeps the pair apart, so removing one must not
    // take the other.
    RemoveStrHash(table, "b ");
    EXPECT_EQ(GetStrHash(table, "ab"), 1);
    EXPECT_FALSE(IsStrHashKey(table, "b "));
    DeleteStrHash(table);
}

TEST(Hash, ClearShrinksLargeBucketArrays)
{
    struct Case {
        // Clearing reduces the array only when the mask is above 64. For 256 buckets 255 / 4 = 63
        // rounds up to 64, and for 128 buckets 127 / 4 = 31 gives 32. With 64 buckets the mask is
        // 63 and the size stays.
        int buckets, after;
    } cases[] = {{256, 64}, {128, 32}, {64, 64}, {16, 16}};
    for (const Case& c : cases) {
        HashTable* set = NewHash(c.buckets);
        HashTable* strings = NewHash(c.buckets);
        FnHash* fn = NewPtrFnHash(c.buckets);
        // Twenty entries are too few to make even 16 buckets grow for a set or a string table, so
        // every table still has its starting size when it is cleared.
        for (int i = 0; i < 20; ++i) {
            PutHashSet(set, i * 0x10);
            PutStrHash(strings, std::to_string(i).c_str(), i);
            AddFnHashSet(fn, i * 8);
        }
        ClearHashSet(set);
        ClearStrHash(strings);
        ClearFnHash(fn);
        EXPECT_EQ(HashBucketCount(set), c.after) << c.buckets;
        EXPECT_EQ(HashBucketCount(strings), c.after) << c.buckets;
        EXPECT_EQ(fn->mask + 1, c.after) << c.buckets;
        EXPECT_EQ(set->count, 0);
        EXPECT_EQ(strings->count, 0);
        EXPECT_EQ(fn->count, 0);
        EXPECT_EQ(IsInHashSet(set, 0x10), 0);
        EXPECT_EQ(IsStrHashKey(strings, "1"), 0);
        EXPECT_EQ(FindFnHashEntry(fn, 8), nullptr);
        // The reduced array must be ready for use at once, with its mask matching the new size.
        PutHashSet(set, 0x10);
        EXPECT_EQ(IsInHashSet(set, 0x10), 1);
        DeleteHash(set);
        DeleteStrHash(strings);
        DeleteFnHash(fn);
    }
}

TEST(Hash, CopyAndDumpOfASet)
{
    HashTable* set = NewHash(4);
    for (intptr_t value : {0x10, 0x1ab, 0x50}) PutHashSet(set, value);
    HashTable* copy = CopyHashSet(set);
    // The copy has the same number of buckets and its own entries; it is deleted here while the
    // original is still needed for the dump.
    EXPECT_EQ(HashBucketCount(copy), 4);
    EXPECT_EQ(copy->count, 3);
    for (intptr_t value : {0x10, 0x1ab, 0x50}) EXPECT_EQ(IsInHashSet(copy, value), 1);
    DeleteHash(copy);

    std::string text;
    {
        TempDir folder("hash");
        std::string path = (folder.path() / "dump.txt").string();
        // Opened in binary mode so that the bytes compared are exactly those the dump wrote.
        FILE* out = fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        DumpHashSet(set, out);
        fclose(out);
        text = ReadBytes(path);
    }
    // Bucket 1 holds 0x50; bucket 3 holds 0x1ab then 0x10 (newest first).
    EXPECT_EQ(text, "[HASHSET 50 1ab 10 ]");
    DeleteHash(set);

    HashTable* owned = NewHash(4);
    // The keys themselves are malloc blocks, known only to the set, so deleting the set together
    // with its items has to release them.
    PutHashSet(owned, reinterpret_cast<intptr_t>(malloc(8)));
    PutHashSet(owned, reinterpret_cast<intptr_t>(malloc(8)));
    DeleteHashSetItems(owned);
}

TEST(Hash, TwoLevelStringTable)
{
    // The first number sizes the outer table and the second each inner one, as the 8 buckets of
    // "pkg" show below.
    StrHash2* table = NewStrHash2(4, 8);
    PutStrHash2(table, "pkg", "a", 1);
    PutStrHash2(table, "pkg", "b", 2);
    PutStrHash2(table, "other", "a", 3);
    // Counts first keys, not pairs: three values under "pkg" and "other" give 2.
    EXPECT_EQ(CountStrHash2(table), 2);
    EXPECT_EQ(GetStrHash2(table, "pkg", "b"), 2);
    EXPECT_EQ(GetStrHash2(table, "other", "a"), 3);
    // A missing first key and a missing second key both read as 0; neither lookup creates an inner
    // table.
    EXPECT_EQ(GetStrHash2(table, "none", "a"), 0);
    EXPECT_EQ(GetStrHash2(table, "pkg", "none"), 0);
    EXPECT_EQ(IsStrHash2Key(table, "pkg", "a"), 1);
    EXPECT_EQ(IsStrHash2Key(table, "pkg", "c"), 0);
    EXPECT_EQ(IsStrHash2Key(table, "none", "a"), 0);
    HashTable* inner = GetStrHash2Inner(table, "pkg");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(HashBucketCount(inner), 8);
    EXPECT_EQ(inner->count, 2);
    EXPECT_EQ(GetStrHash2Inner(table, "none"), nullptr);

    RemoveStrHash2(table, "pkg", "a");
    EXPECT_EQ(CountStrHash2(table), 2);
    RemoveStrHash2(table, "pkg", "b");  // the last key2 takes key1 with it
    EXPECT_EQ(CountStrHash2(table), 1);
    EXPECT_EQ(GetStrHash2Inner(table, "pkg"), nullptr);
    // A first key that is unknown leaves everything as it was.
    RemoveStrHash2(table, "none", "a");
    EXPECT_EQ(CountStrHash2(table), 1);

    ClearStrHash2(table);
    EXPECT_EQ(CountStrHash2(table), 0);
    // After a clear the table can be filled again without being made anew.
    PutStrHash2(table, "again", "x", 5);
    EXPECT_EQ(GetStrHash2(table, "again", "x"), 5);
    DeleteStrHash2(table);
}

namespace {

// Case-blind keys for a caller-supplied FnHash.
uint32_t FoldHash(intptr_t key)
{
    uint32_t h = 0;
    for (const char* p = reinterpret_cast<const char*>(key); *p; ++p)
        h = h * 31 + static_cast<uint32_t>(*p | 0x20);
    return h;
}
// Stops at the first difference or at the end of the stored key, and the last comparison decides.
// For BETA against alpha the folded b and a differ at once, and the result is 0.
int FoldEqual(intptr_t stored, intptr_t given)
{
    const char* a = reinterpret_cast<const char*>(stored);
    const char* b = reinterpret_cast<const char*>(given);
    for (; *a && (*a | 0x20) == (*b | 0x20); ++a, ++b) { }
    return (*a | 0x20) == (*b | 0x20);
}

}  // namespace

TEST(Hash, FnHashUsesTheCallersFunctions)
{
    FnHash* map = NewFnHash(4, FoldHash, FoldEqual);
    static const char* const keys[] = {"Alpha", "alpha", "BETA"};
    PutFnHash(map, reinterpret_cast<intptr_t>(keys[0]), 1);
    PutFnHash(map, reinterpret_cast<intptr_t>(keys[1]), 2);  // equal under the map's rule
    EXPECT_EQ(map->count, 1);
    EXPECT_EQ(GetFnHash(map, reinterpret_cast<intptr_t>("ALPHA")), 2);
    EXPECT_EQ(GetFnHash(map, reinterpret_cast<intptr_t>(keys[2])), 0);
    FnHashEntry* entry = FindFnHashEntry(map, reinterpret_cast<intptr_t>("aLpHa"));
    ASSERT_NE(entry, nullptr);
    // The put of an equal key changed the value but kept the first key. The map stores the
    // caller's pointer rather than a copy, so the texts must outlive the map.
    EXPECT_EQ(entry->key, reinterpret_cast<intptr_t>(keys[0]));
    // The caller's hash is used directly, masked with 3 for the 4 buckets, without the
    // multiplication applied to word tables.
    EXPECT_EQ(FnBucketOf(map, entry->key), static_cast<int>(FoldHash(entry->key) & 3));
    RemoveFnHash(map, reinterpret_cast<intptr_t>("ALPHA"));
    EXPECT_EQ(map->count, 0);
    DeleteFnHash(map);
}

TEST(Hash, PointerFnHashGrowthByKind)
{
    // Identity hash: the key itself, masked, without the shift of the word tables.
    FnHash* map = NewPtrFnHash(4);
    // Both tables are created alike; the put function used decides whether the map or the set rule
    // for growth applies.
    FnHash* set = NewPtrFnHash(4);
    for (int i = 0; i < 20; ++i) {
        PutFnHash(map, i, i * 10);
        AddFnHashSet(set, i);
        int entries = i + 1;
        // The map grows at 10 and 18 entries and the set at 16, the same limits as in the word
        // tables.
        EXPECT_EQ(map->mask + 1, entries < 10 ? 4 : entries < 18 ? 8 : 16) << entries;
        EXPECT_EQ(set->mask + 1, entries < 16 ? 4 : 16) << entries;
    }
    EXPECT_EQ(FnBucketOf(map, 5), 5);
    EXPECT_EQ(FnBucketOf(set, 5), 5);
    EXPECT_EQ(GetFnHash(map, 13), 130);
    // Adding a key that is present changes nothing, so the count stays at 20.
    AddFnHashSet(set, 3);
    EXPECT_EQ(set->count, 20);
    EXPECT_NE(FindFnHashEntry(set, 19), nullptr);
    DeleteFnHash(map);
    DeleteFnHash(set);
}

TEST(Hash, LinkedRecordHelpers)
{
    struct Rec {
        int data;
        Rec* link;
    };
    Rec c = {3, nullptr};
    Rec b = {2, &c};
    Rec a = {1, &b};
    Rec stranger = {9, nullptr};
    // The helpers know nothing of the record type and find the next record through this byte
    // offset, so one set of functions serves any record with a link field.
    int offset = static_cast<int>(offsetof(Rec, link));
    EXPECT_EQ(ListCount(&a, offset), 3);
    EXPECT_EQ(ListCount(nullptr, offset), 0);
    EXPECT_EQ(ListIndexOf(&a, offset, &c), 2);
    // A record outside the list gives -1, even though its own link is null like that of the last
    // record.
    EXPECT_EQ(ListIndexOf(&a, offset, &stranger), -1);
    EXPECT_EQ(ListNth(&a, offset, 0), &a);
    // A negative position gives the first record, not null.
    EXPECT_EQ(ListNth(&a, offset, -2), &a);
    EXPECT_EQ(ListNth(&a, offset, 2), &c);
    EXPECT_EQ(ListNth(&a, offset, 3), nullptr);
    // Far beyond the end the walk has to stop at the null link instead of following it.
    EXPECT_EQ(ListNth(&a, offset, 7), nullptr);
}

namespace {

// The chains a word table should hold after the same steps: each new key at the head of bucket
// (key >> 4) & mask, growth walking the old buckets from 0 and each chain from its head.
struct ChainModel {
    // Selects the growth rule, since sets and maps differ in when they grow and by how much.
    bool set;
    // Starts with 4 empty chains, matching the tables made with NewHash(4) that it is compared
    // with.
    std::vector<std::vector<intptr_t>> buckets = std::vector<std::vector<intptr_t>>(4);
    int count = 0;

    size_t Bucket(intptr_t key) const
    {
        // Going through the unsigned type first keeps a negative 32-bit key from filling the upper
        // half with ones, which the folding below would then mix in.
        const auto word = static_cast<uint64_t>(static_cast<uintptr_t>(key));
        const uint32_t product = static_cast<uint32_t>(word ^ (word >> 32)) * 2654435761u;
        int bits = 0;
        while ((size_t {1} << bits) < buckets.size()) ++bits;
        // The top bits of the product are the index. Key 0x50 gives 0x71560750, and its top 2 bits
        // give bucket 1 of 4. There must be at least 2 buckets, since with one the shift would be
        // by 32, which is undefined; the model keeps 4 or more.
        return product >> (32 - bits);
    }
    bool Has(intptr_t key) const
    {
        const auto& chain = buckets[Bucket(key)];
        return std::find(chain.begin(), chain.end(), key) != chain.end();
    }
    // The old chains are moved out first, because Bucket() depends on the current number of
    // buckets and must see the new one. Inserting at the front while walking from the front
    // reverses entries that stay together, as in the table.
    void Rehash(int bucketCount)
    {
        auto old = std::move(buckets);
        buckets.assign(bucketCount, {});
        for (const auto& chain : old)
            for (intptr_t key : chain)
                buckets[Bucket(key)].insert(buckets[Bucket(key)].begin(), key);
    }
    void Add(intptr_t key)
    {
        // A repeated key changes neither the order nor the count, just like a put that finds its
        // key.
        if (Has(key)) return;
        buckets[Bucket(key)].insert(buckets[Bucket(key)].begin(), key);
        ++count;
        const int n = static_cast<int>(buckets.size());
        // The key is inserted and counted before this check, so the newest entry takes part in the
        // rehash. A set at 16 entries goes to 16 buckets, while a map at 10 goes to NextPow2(5) =
        // 8.
        if (set && count / 4 > n - 1) Rehash(std::max(NextPow2(count), 4));
        if (!set && count / 2 > n) Rehash(std::max(NextPow2(count / 2), 4));
    }
    // Removing leaves the number of buckets alone; the model gets smaller only in Clear().
    void Remove(intptr_t key)
    {
        auto& chain = buckets[Bucket(key)];
        auto at = std::find(chain.begin(), chain.end(), key);
        if (at == chain.end()) return;
        chain.erase(at);
        --count;
    }
    void Clear()
    {
        const int mask = static_cast<int>(buckets.size()) - 1;
        // With 4096 buckets the mask is 4095, and 4095 / 4 = 1023 rounds up to 1024. Up to 64
        // buckets the size is kept.
        buckets.assign(mask > 64 ? NextPow2(mask / 4) : mask + 1, {});
        count = 0;
    }
};

// A failed assertion returns from this function only, so the calling test runs on. The sizes are
// compared first because the loop uses the table's mask to index the model's buckets.
void ExpectSameChains(const HashTable* table, const ChainModel& model, const char* when)
{
    ASSERT_EQ(HashBucketCount(table), static_cast<int>(model.buckets.size())) << when;
    ASSERT_EQ(table->count, model.count) << when;
    for (int b = 0; b <= table->mask; ++b)
        ASSERT_EQ(WordChain(table, b), model.buckets[b]) << when << ", bucket " << b;
}

}  // namespace

// Objects' addresses at strides of 256 bytes: thousands of them in maps and sets, with removals
// in between, keep the chain order of the walks (some reach saved files and lists the user sees)
// and find every key, also after a clear: bucket by bucket, each chain newest first, a growth
// re-entering the old chains from their heads.
TEST(Hash, LargeTablesOfAddressesKeepTheirWalkOrderAndFindEveryKey)
{
    for (bool set : {false, true}) {
        SCOPED_TRACE(set ? "set" : "map");
        HashTable* table = NewHash(4);
        ChainModel model {set};
        const intptr_t base = 0x2a40000;
        auto key = [&](int i) { return base + static_cast<intptr_t>(i) * 256; };
        uint32_t seed = 12345;
        // A fixed seed makes every run use the same keys. The shift drops the low bits, which in a
        // generator of this kind repeat after a short cycle.
        auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        // Every put goes to the table and to the model together; the two can be compared only as
        // long as their steps match. Map values are derived from the key, so a value found under
        // the wrong key is noticed.
        auto add = [&](intptr_t k) {
            set ? PutHashSet(table, k) : PutHash(table, k, k ^ 0x5a);
            model.Add(k);
        };
        // The second round starts on the cleared and reduced table, so it also tests growing again
        // from that state.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 6000; ++i) {
                add(key(static_cast<int>(next() % 8000)));
                // One removal follows every three puts. The key to remove is drawn at random, so
                // some removals meet absent keys and must change nothing.
                if (i % 3 == 2) {
                    intptr_t gone = key(static_cast<int>(next() % 8000));
                    set ? RemoveHashSet(table, gone) : RemoveHash(table, gone);
                    model.Remove(gone);
                }
            }
            ExpectSameChains(table, model, "after the puts and removals");
            // Starts before the first key and ends after the last one, so keys just outside the
            // range are looked up as well.
            for (int i = -16; i < 8016; ++i) {
                const intptr_t k = key(i);
                ASSERT_EQ(set ? IsInHashSet(table, k) : IsHashKey(table, k), model.Has(k) ? 1 : 0)
                    << i;
                if (!set) {
                    // A stored value cannot be 0, because the keys end in a zero byte and the
                    // value then ends in 0x5a. The 0 expected for an absent key is therefore
                    // unambiguous.
                    ASSERT_EQ(GetHash(table, k), model.Has(k) ? (k ^ 0x5a) : 0) << i;
                }
                // Keys between the objects' addresses are never there.
                ASSERT_EQ(IsInHashSet(table, k + 16), 0) << i;
            }
            // Emptied one by one, from the middle out, nothing is lost on the way.
            for (int i = 0; i < 8000; i += 2) {
                // 37 has no common factor with 8000, so the even values of i reach each even index
                // once, in scattered order: all even keys are removed and the odd ones stay.
                const intptr_t k = key((i * 37) % 8000);
                set ? RemoveHashSet(table, k) : RemoveHash(table, k);
                model.Remove(k);
                // Looking at the whole range is costly, so it is done at every thousandth step and
                // with every seventh key.
                if (i % 1000 == 0) {
                    for (int j = 0; j < 8000; j += 7)
                        ASSERT_EQ(IsInHashSet(table, key(j)), model.Has(key(j)) ? 1 : 0)
                            << i << " " << j;
                }
            }
            ExpectSameChains(table, model, "after half the keys went");
            // The same clear serves the map here, so both kinds must shrink and empty alike.
            ClearHashSet(table);
            model.Clear();
            ExpectSameChains(table, model, "after the clear");
        }
        HashTable* copy = nullptr;
        for (int i = 0; i < 3000; ++i) add(key(i));
        copy = CopyHashSet(table);
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(IsInHashSet(copy, key(i)), 1) << i;
        // Removing from the copy must leave the original as it was, which shows that the two share
        // no entries.
        RemoveHashSet(copy, key(5));
        EXPECT_EQ(IsInHashSet(copy, key(5)), 0);
        EXPECT_EQ(IsInHashSet(table, key(5)), 1);
        DeleteHash(copy);
        DeleteHash(table);
    }
}

// A key the caller knows is absent, put without a search, lands where a put with one puts it:
// thousands of addresses make the same chains, growth included, and are found with their values.
TEST(Hash, PutsOfNewKeysMakeTheSameChainsAsSearchedPuts)
{
    for (bool set : {false, true}) {
        SCOPED_TRACE(set ? "set" : "map");
        HashTable* table = NewHash(4);
        ChainModel model {set};
        // 613 has no common factor with 9000, so the 9000 values of i give 9000 different keys in
        // a scattered order.
        auto key = [](int i) { return 0x2a40000 + static_cast<intptr_t>((i * 613) % 9000) * 256; };
        for (int i = 0; i < 9000; ++i) {
            const intptr_t k = key(i);
            // The repeated key is one already put, since i / 2 is smaller than i: at i = 9 it is
            // key(4). Its value is the same as before, so neither table nor model should change.
            if (i % 5 == 4) {
                // A key already there, through the searched put, stays once.
                const intptr_t again = key(i / 2);
                set ? PutHashSet(table, again) : PutHash(table, again, again ^ 0x5a);
                model.Add(again);
            }
            // The unsearched put relies on the key being absent, because without a search it
            // cannot notice a second copy. The model answers that question here.
            if (model.Has(k)) continue;
            set ? PutNewHashSet(table, k) : PutNewHash(table, k, k ^ 0x5a);
            model.Add(k);
        }
        // Compares the counts as well as the chains, so a key entered twice would show up even
        // though lookups still find it.
        ExpectSameChains(table, model, "after the puts");
        for (int i = 0; i < 9000; ++i) {
            const intptr_t k = key(i);
            ASSERT_EQ(IsInHashSet(table, k), 1) << i;
            if (!set) {
                ASSERT_EQ(GetHash(table, k), k ^ 0x5a) << i;
            }
        }
        DeleteHash(table);
    }
}
