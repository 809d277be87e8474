// The codec's containers take their memory from the host (ACad3HostMalloc, ACad3HostFree), so
// that a program sees all of it; a refused block throws std::bad_alloc, which the entry points
// turn into the error kNoMemory.
#pragma once

#include "libs/dwg/host.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace dwg {

template <class T> struct HostAllocator {
    using value_type = T;
    HostAllocator() noexcept = default;
    template <class U> HostAllocator(const HostAllocator<U>&) noexcept { }
    T* allocate(size_t n)
    {
        if (n > std::numeric_limits<uint32_t>::max() / sizeof(T)) throw std::bad_alloc();
        void* p = ACad3HostMalloc(uint32_t(n * sizeof(T)));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { ACad3HostFree(p); }
    template <class U> bool operator==(const HostAllocator<U>&) const noexcept { return true; }
};

template <class T> using Vec = std::vector<T, HostAllocator<T>>;
using Str = std::basic_string<char, std::char_traits<char>, HostAllocator<char>>;
template <class K, class V>
using HashMap =
    std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, HostAllocator<std::pair<const K, V>>>;
template <class K, class V>
using OrderedMap = std::map<K, V, std::less<K>, HostAllocator<std::pair<const K, V>>>;

// Objects the codec makes with new: their memory comes from the host too.
struct HostObject {
    static void* operator new(size_t n)
    {
        if (n > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
        void* p = ACad3HostMalloc(uint32_t(n));
        if (!p) throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p) noexcept { ACad3HostFree(p); }
};

}  // namespace dwg

namespace std {
template <> struct hash<dwg::Str> {
    size_t operator()(const dwg::Str& s) const noexcept
    {
        return hash<string_view>()(string_view(s.data(), s.size()));
    }
};
}  // namespace std
