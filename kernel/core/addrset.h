// A set of object addresses kept in one array (open addressing, linear probing), hashed by a
// multiplication: objects come from the heap at strides of a power of two, which the chained
// tables' low address bits spread over a few buckets only. For sets asked once or more for every
// object of a large drawing (the living objects, the addresses undo holds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class AddressSet {
public:
    void Add(const void* address)
    {
        const uintptr_t key = KeyOf(address);
        if (!key) return;
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        const size_t i = Find(key);
        if (slots_[i] == key) return;
        slots_[i] = key;
        count_++;
    }
    // The keys after the removed one move back where their probes would find them, so no marks
    // of removal are left.
    void Remove(const void* address)
    {
        const uintptr_t key = KeyOf(address);
        if (!key || slots_.empty()) return;
        const size_t mask = slots_.size() - 1;
        size_t i = Find(key);
        if (slots_[i] != key) return;
        for (size_t j = (i + 1) & mask; slots_[j]; j = (j + 1) & mask) {
            const size_t home = Home(slots_[j], mask);
            // j's key may fill the hole at i when its home does not lie cyclically in (i, j].
            if (((j - home) & mask) >= ((j - i) & mask)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = 0;
        count_--;
    }
    bool Has(const void* address) const
    {
        const uintptr_t key = KeyOf(address);
        return key && !slots_.empty() && slots_[Find(key)] == key;
    }
    // Empties the set; a large array goes back to the heap.
    void Clear()
    {
        if (slots_.size() > 1024)
            std::vector<uintptr_t>().swap(slots_);
        else
            slots_.assign(slots_.size(), 0);
        count_ = 0;
    }
    size_t Count() const { return count_; }

private:
    // Addresses in words of eight bytes: no block starts between.
    static uintptr_t KeyOf(const void* address)
    {
        return reinterpret_cast<uintptr_t>(address) >> 3;
    }
    static size_t Home(uintptr_t key, size_t mask)
    {
        return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) &
               mask;
    }
    // The slot of the key, or the empty slot where it would go.
    size_t Find(uintptr_t key) const
    {
        const size_t mask = slots_.size() - 1;
        size_t i = Home(key, mask);
        while (slots_[i] && slots_[i] != key) i = (i + 1) & mask;
        return i;
    }
    void Grow()
    {
        std::vector<uintptr_t> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
        for (uintptr_t key : old)
            if (key) slots_[Find(key)] = key;
    }
    std::vector<uintptr_t> slots_;
    size_t count_ = 0;
};
