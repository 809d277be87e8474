// Cells of one size on a free list, carved from blocks of 64 KB that stay for the run: for the
// small records that are made and freed by the thousand (the entries of tables and of the spatial
// grid), as every heap call is costly under Wine. A cell comes back uninitialised.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

template <size_t kSize> class CellPool {
public:
    static_assert(kSize % sizeof(void*) == 0);
    void* Take()
    {
        if (!free_) Grow();
        void* cell = free_;
        free_ = *static_cast<void**>(cell);
        // Cells freed with a drawing lie scattered: the next one is fetched while this one is used.
        __builtin_prefetch(free_, 1);
        return cell;
    }
    void* TakeZeroed()
    {
        void* cell = Take();
        std::memset(cell, 0, kSize);
        return cell;
    }
    void Give(void* cell)
    {
        *static_cast<void**>(cell) = free_;
        free_ = cell;
    }

private:
    void Grow()
    {
        constexpr size_t kCells = 65536 / kSize;
        constexpr size_t kBlockBytes = kSize * kCells;
        auto* block = static_cast<char*>(::operator new(kBlockBytes));
        for (size_t i = kCells; i-- > 0;) Give(block + i * kSize);
    }
    void* free_ = nullptr;
};

// A pool for records of one type, each cell rounded up to whole words.
template <class T>
using RecordPool = CellPool<(sizeof(T) + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*)>;
