// The fingerprint of what a gathering of items depends on.
#include "kernel/core/itemkeep.h"

#include <cstring>
#include <iterator>

#include "kernel/basic/rs.h"
#include "kernel/basic/rschanges.h"
#include "kernel/basic/seq.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/dbms/tabledb.h"

namespace {

// Mixed into GetItemsWorldStamp, which seeds every ItemsFingerprint, so one step of this counter
// makes all kept numbers stale at once.
uint32_t gForgotten = 0;

// Odd, so multiplying by it modulo 2^64 keeps different values different.
constexpr uint64_t kPrime = 0x100000001b3ull;

// Chains one word onto h. For a given h two different words give two different results, and the
// order of the words counts, so callers must add the same things in the same order.
uint64_t Mix(uint64_t h, uint64_t word)
{
    h ^= word + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * kPrime;
}

// Compares numbers by bit pattern, not by value: 0.0 and -0.0 count as different, and a NaN equals
// itself when its bits are the same.
uint64_t Bits(double x)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The text is hashed on its own and enters h as one word, so the neighbours "ab", "c" and "a",
// "bc" do not run together. Null has its own mark and differs from an empty text.
uint64_t TextHash(uint64_t h, const char* text)
{
    if (!text) return Mix(h, 0x7e11);
    uint64_t t = 0xcbf29ce484222325ull;
    for (const char* c = text; *c; ++c) t = (t ^ static_cast<unsigned char>(*c)) * kPrime;
    return Mix(h, t);
}

// The value is the address of a boxed T, whose content is mixed word by word. The assertion keeps
// out types whose last bytes would not fill a word and would go uncounted.
template <typename T> uint64_t BoxHash(uint64_t h, intptr_t value)
{
    if (!value) return Mix(h, 0x0b0);
    T copy;
    std::memcpy(&copy, reinterpret_cast<const void*>(value), sizeof copy);
    const auto* words = reinterpret_cast<const uint64_t*>(&copy);
    static_assert(sizeof(T) % sizeof(uint64_t) == 0);
    for (size_t i = 0; i < sizeof(T) / sizeof(uint64_t); ++i) h = Mix(h, words[i]);
    return h;
}

// A set's members in any order: their count, sum and exclusive or.
uint64_t SetHash(uint64_t h, const HashSet* set)
{
    if (!set) return Mix(h, 0x5e7);
    uint64_t sum = 0, xored = 0;
    for (int b = 0; b <= set->mask; ++b)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            sum += static_cast<uint64_t>(e->key);
            // Tells apart sets of equal count and sum: {1, 4} and {2, 3} both give 2 and 5, but
            // differ here.
            xored ^= static_cast<uint64_t>(e->key) * kPrime;
        }
    return Mix(Mix(Mix(h, static_cast<uint64_t>(set->count)), sum), xored);
}

// Cells run from first to last inclusive, so an empty sequence has last = first - 1 and adds the
// length 0. The length goes in ahead of the cells; the value of first does not count.
template <typename S, typename F> uint64_t SeqHash(uint64_t h, const S* s, F cell)
{
    if (!s) return Mix(h, 0x5e9);
    h = Mix(h, static_cast<uint64_t>(s->last - s->first + 1));
    for (int i = s->first; i <= s->last; ++i) h = cell(h, s->cells[i]);
    return h;
}

}  // namespace

// Reads with strict off, so objects that this one names count by address only. That ends the walk
// after one step, even when two objects name each other. Without a class the properties are not
// read.
uint64_t ItemsFingerprint::NamedContent(const PropertyHolder* other, ItemsFingerprintMemo* memo)
{
    ItemsFingerprint f(memo);
    f.AddWord(reinterpret_cast<uintptr_t>(other->klass));
    if (other->klass) f.AddProps(other, false);
    return f.Value();
}

PropType ItemsFingerprintMemo::TypeOf(EnumSym symbol)
{
    // One slot per hash, overwritten on a clash: symbols at 0x1000 and 0x1400 both land in slot 0
    // and merely cost a new lookup when they alternate.
    Type& t = types_[(reinterpret_cast<uintptr_t>(symbol) >> 3) % std::size(types_)];
    if (t.symbol != symbol) t = {symbol, FindPropType(symbol)};
    return t.type;
}

uint64_t ItemsFingerprintMemo::NamedHash(const PropertyHolder* other)
{
    // The entry is made before its hash is known. It stays valid meanwhile because NamedContent
    // reads without strict and so does not come back to add to named_.
    auto [at, added] = named_.try_emplace(other, 0);
    if (added) at->second = ItemsFingerprint::NamedContent(other, this);
    return at->second;
}

// Starts from the world stamp, so a changed table, text language or ForgetKeptItems call alters
// the result even when no object changed.
ItemsFingerprint::ItemsFingerprint(ItemsFingerprintMemo* memo)
    : memo_(memo), hash_(Mix(0xcbf29ce484222325ull, GetItemsWorldStamp()))
{
}

PropType ItemsFingerprint::TypeOf(EnumSym symbol) const
{
    return memo_ ? memo_->TypeOf(symbol) : FindPropType(symbol);
}

void ItemsFingerprint::AddWord(uint64_t word) { hash_ = Mix(hash_, word); }

void ItemsFingerprint::AddText(const char* text) { hash_ = TextHash(hash_, text); }

void ItemsFingerprint::AddHolder(const PropertyHolder* holder)
{
    AddWord(reinterpret_cast<uintptr_t>(holder));
    if (holder) AddProps(holder, false);
}

// The mark for null differs from the one AddProps leaves for a holder without a property table.
void ItemsFingerprint::AddValues(const PropertyHolder* holder)
{
    if (!holder) {
        AddWord(0x9a1);
        return;
    }
    AddProps(holder, false);
}

// strict is set only for the object given to AddObject; holders and named objects are read without
// it. Properties are chained in table order, so the same values stored in another order can give
// another number, which costs a new gathering.
void ItemsFingerprint::AddProps(const PropertyHolder* holder, bool strict)
{
    const IntHash* table = holder->props;
    if (!table) {
        AddWord(0x9a0);
        return;
    }
    AddWord(static_cast<uint64_t>(table->count));
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<IntHashEntry*>(table->buckets[b]); e;
             e = static_cast<IntHashEntry*>(e->next)) {
            const auto symbol = reinterpret_cast<EnumSym>(e->key);
            const intptr_t value = e->value;
            // The key goes in before the value, so the same value moved to another property counts
            // as a change.
            uint64_t h = Mix(hash_, static_cast<uint64_t>(e->key));
            switch (TypeOf(symbol)) {
            case PROP_REAL:
                h = BoxHash<double>(h, value);
                break;
            case PROP_POINT:
                h = BoxHash<PointValue>(h, value);
                break;
            case PROP_RECT:
                h = BoxHash<RectValue>(h, value);
                break;
            case PROP_STR:
                h = TextHash(h, reinterpret_cast<const char*>(value));
                break;
            case PROP_SNAPPERSET:
                // Set even when the value is null or only its size is read: ObjectFingerprint must
                // not keep the number of an object that has such a property.
                inPlace_ = true;
                // A set named from another object counts by its size: the members carry the
                // membership themselves.
                h = strict ? SetHash(h, reinterpret_cast<const HashSet*>(value))
                           : Mix(h, value ? reinterpret_cast<const HashSet*>(value)->count : 0);
                break;
            case PROP_SNAPPER:
                h = Mix(h, static_cast<uint64_t>(value));
                // The object named (a room, a fitting) with its own values, not further.
                if (strict && value) {
                    inPlace_ = true;
                    const auto* other = reinterpret_cast<const PropertyHolder*>(value);
                    h = Mix(h, memo_ ? memo_->NamedHash(other) : NamedContent(other, nullptr));
                }
                break;
            case PROP_SEQ:
                inPlace_ = true;
                // Cells are mixed as unsigned 32-bit words: -1 goes in as 4294967295.
                h = SeqHash(h, reinterpret_cast<const seq*>(value),
                            [](uint64_t x, int32_t c) { return Mix(x, static_cast<uint32_t>(c)); });
                break;
            case PROP_FSEQ:
                inPlace_ = true;
                h = SeqHash(h, reinterpret_cast<const fseq*>(value),
                            [](uint64_t x, double c) { return Mix(x, Bits(c)); });
                break;
            case PROP_STRSEQ:
                inPlace_ = true;
                h = SeqHash(h, reinterpret_cast<const strseq*>(value),
                            [](uint64_t x, const char* c) { return TextHash(x, c); });
                break;
            case PROP_STRUCTPTR:
            case PROP_CLASSPROP:
            case PROP_CURVE:
            case PROP_GRAPH:
            case PROP_CUSTCOL:
                // Changed in place where it lives: its word says nothing of its content.
                if (strict && value) unique_ = true;
                h = Mix(h, static_cast<uint64_t>(value));
                break;
            default:
                h = Mix(h, static_cast<uint64_t>(value));
                break;
            }
            hash_ = h;
        }
}

// Whatever is read here outside AddProps must be read by Frame too, or ObjectFingerprint would go
// on giving a kept number after it changed. An object without a class ends after two words.
void ItemsFingerprint::AddObject(const Snapper* obj)
{
    AddWord(reinterpret_cast<uintptr_t>(obj));
    if (!obj) return;
    AddWord(reinterpret_cast<uintptr_t>(obj->klass));
    if (!obj->klass) return;
    AddWord(Bits(obj->p.x));
    AddWord(Bits(obj->p.y));
    AddWord(Bits(obj->rot));
    // Visiting or highlighting an object must not cause a new gathering, so these two bits are
    // left out, as in Frame.
    AddWord(obj->flags & ~(kObjVisited | kObjHighlight));
    AddWord(static_cast<uint64_t>(IsFullyAlive(obj)));
    AddProps(obj, true);
    // The first link is the head of the list and carries no connection, so the walk begins behind
    // it.
    for (const Connect* c = obj->connect ? obj->connect->next : nullptr; c; c = c->next) {
        AddWord(reinterpret_cast<uintptr_t>(c->other));
        AddWord(Bits(c->angle));
        AddWord(reinterpret_cast<uintptr_t>(c->zgroup));
        AddWord(c->flags);
    }
}

namespace {

// What AddObject reads of an object besides its values.
uint64_t Frame(const Snapper* obj)
{
    uint64_t h = Mix(0x6a09e667f3bcc908ull, reinterpret_cast<uintptr_t>(obj));
    if (!obj) return h;
    h = Mix(h, reinterpret_cast<uintptr_t>(obj->klass));
    if (!obj->klass) return h;
    h = Mix(Mix(Mix(h, Bits(obj->p.x)), Bits(obj->p.y)), Bits(obj->rot));
    h = Mix(h, obj->flags & ~(kObjVisited | kObjHighlight));
    h = Mix(h, static_cast<uint64_t>(IsFullyAlive(obj)));
    for (const Connect* c = obj->connect ? obj->connect->next : nullptr; c; c = c->next) {
        h = Mix(Mix(h, reinterpret_cast<uintptr_t>(c->other)), Bits(c->angle));
        h = Mix(Mix(h, reinterpret_cast<uintptr_t>(c->zgroup)), c->flags);
    }
    return h;
}

}  // namespace

// Without kept the object is read in full. With it, the kept number is returned when stamp, world,
// types and frame all match; otherwise the object is read and kept is overwritten. The caller has
// one kept record per object.
uint64_t ObjectFingerprint(const Snapper* obj, ItemsFingerprintMemo* memo, KeptObjectPrint* kept,
                           bool* unique)
{
    // Also the right answer for the early return below, since a unique fingerprint is not stored
    // as reusable.
    if (unique) *unique = false;
    if (!kept) {
        ItemsFingerprint f(memo);
        f.AddObject(obj);
        if (unique) *unique = f.Unique();
        return f.Value();
    }
    const uint64_t world = GetItemsWorldStamp();
    const uint32_t types = GetPropTypesGeneration();
    const uint64_t frame = Frame(obj);
    const uint64_t stamp = GetChangeStamp(obj);
    // A stamp of 0 is not accepted as proof that nothing changed, so such an object is read each
    // time.
    if (kept->reusable && stamp != 0 && kept->stamp == stamp && kept->world == world &&
        kept->types == types && kept->frame == frame)
        return kept->value;
    ItemsFingerprint f(memo);
    f.AddObject(obj);
    *kept = {stamp, world, frame, f.Value(), types, !f.Unique() && !f.ReadInPlace()};
    if (unique) *unique = f.Unique();
    return f.Value();
}

// Compared for equality only. The seed, the two generations and the counter are mixed in a fixed
// order, then the language as text.
uint64_t GetItemsWorldStamp()
{
    uint64_t h =
        Mix(Mix(Mix(0x3c6ef372fe94f82bull, GetTableDbGeneration()), GetRsGeneration()), gForgotten);
    return TextHash(h, GetRsLanguage());
}

void ForgetKeptItems() { gForgotten++; }
