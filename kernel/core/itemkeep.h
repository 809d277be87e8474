// What a gathering of items from the drawing depends on, as one number: the objects in their order
// with their class, place and own property values (texts, numbers, points, sets and sequences by
// content), the tables, the text language and any holders the gatherer names (its package's
// settings). A gatherer that finds the same number as at its last run keeps what that run built
// instead of asking every object for its items again.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "kernel/common/prop.h"

struct Snapper;

// What one pass over many objects asks again and again: the properties' types and the content
// of the objects many of them name (their room). Good for one pass only: made anew for each.
class ItemsFingerprintMemo {
public:
    PropType TypeOf(EnumSym symbol);
    // The named object's class and own properties as one word, taken once a pass.
    uint64_t NamedHash(const PropertyHolder* other);

private:
    struct Type {
        EnumSym symbol = nullptr;
        PropType type = PROP_UNDEF;
    };
    Type types_[128];
    std::unordered_map<const PropertyHolder*, uint64_t> named_;
};

class ItemsFingerprint {
public:
    // A memo (optional) must outlive the fingerprint and last no longer than the pass.
    explicit ItemsFingerprint(ItemsFingerprintMemo* memo = nullptr);
    // The object's class, place, rotation, flags, liveness, own properties, the objects its
    // properties name (their class and own properties) and its connections.
    // A value whose content cannot be read (a structure, curve, graph or class value) makes the
    // fingerprint unique: such an object is gathered anew every time.
    void AddObject(const Snapper* obj);
    // A holder's own properties by content (null adds a mark of its own).
    void AddHolder(const PropertyHolder* holder);
    // The same without the holder's address: equal values of two holders count the same.
    void AddValues(const PropertyHolder* holder);
    void AddText(const char* text);
    void AddWord(uint64_t word);
    uint64_t Value() const { return hash_; }
    // Some value could not be read: never equal to an earlier fingerprint.
    bool Unique() const { return unique_; }
    // Some value was read by its content (a set, a sequence, a named object): it may change
    // in place, where no change stamp shows it.
    bool ReadInPlace() const { return inPlace_; }

private:
    friend class ItemsFingerprintMemo;
    // A named object's class and own properties, apart from the fingerprint that names it.
    static uint64_t NamedContent(const PropertyHolder* other, ItemsFingerprintMemo* memo);
    void AddProps(const PropertyHolder* holder, bool strict);
    PropType TypeOf(EnumSym symbol) const;
    ItemsFingerprintMemo* memo_;
    uint64_t hash_;
    bool unique_ = false;
    bool inPlace_ = false;
};

// One object's fingerprint (that of a fingerprint given only the object) kept with what it was
// taken from: the object's change stamp, its place, turn, flags, liveness and connections, the
// tables and the property types. While they are the same the kept number is taken, without
// reading the object's values; an object with a value read by content or not readable is read
// every time.
struct KeptObjectPrint {
    uint64_t stamp = 0;
    uint64_t world = 0;
    uint64_t frame = 0;
    uint64_t value = 0;
    uint32_t types = 0;
    bool reusable = false;
};
uint64_t ObjectFingerprint(const Snapper* obj, ItemsFingerprintMemo* memo, KeptObjectPrint* kept,
                           bool* unique);

// What a kept result was built from besides the objects: tables, text language and the count of
// ForgetKeptItems calls.
uint64_t GetItemsWorldStamp();
// Kept results are built again at their next use (a reload that no table or object shows).
void ForgetKeptItems();
