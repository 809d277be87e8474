// The program's heap: malloc, calloc, realloc, free (the executables are linked with --wrap for
// them) and operator new and delete. Small blocks come from cells of sixteen sizes carved from
// 64 KB pages, larger ones from the C library's heap. Under Wine a heap call costs 200 ns to
// 1 us (a free among many live blocks the most), and a drawing's load makes and frees hundreds
// of thousands of small records. Cells go back to their size's free list and stay for the run.
// A page is found from a block's address through a table of the pages, so a block that the C
// library made itself (strdup, _fullpath) still goes back to it.
#include "kernel/basic/smallheap.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void __real_free(void* block);
}

namespace {

constexpr size_t kGrain = 16;                  // every cell aligned as malloc's blocks are
constexpr size_t kClasses = 16;                // cells of 16, 32, ... 256 bytes
constexpr size_t kLargest = kGrain * kClasses;
constexpr unsigned kPageBits = 16;             // 64 KB pages
constexpr size_t kPageBytes = size_t(1) << kPageBits;
constexpr size_t kRunPages = 16;               // pages taken from malloc at a time

// The page table: one byte a 64 KB page (its cell size's class + 1, 0 for none), in leaves of
// 4 GB of address space each.
constexpr unsigned kLeafBits = 32 - kPageBits;
#if UINTPTR_MAX > 0xFFFFFFFFu
constexpr unsigned kRootBits = 48 - 32;
#else
constexpr unsigned kRootBits = 0;
#endif
using Leaf = std::atomic<uint8_t>[size_t(1) << kLeafBits];
std::atomic<Leaf*> gRoot[size_t(1) << kRootBits];

// A page keeps the free list of its own cells, so that what is made together lies together:
// cells are handed out page by page, and a page whose cells have all come back starts again
// from its first one (after a drawing is emptied, the next one's records lie in order again).
struct Page {
    void* free;   // cells given back
    char* next;   // cells not yet handed out, up to end
    char* end;
    Page* link;   // the next page of its size's list of pages with room
    uint32_t used;
    uint8_t state;
};
enum : uint8_t { kPageCurrent, kPageListed, kPageFull };
constexpr size_t kPageHead = (sizeof(Page) + kGrain - 1) / kGrain * kGrain;

struct SizeClass {
    Page* current;  // where cells are handed out from
    Page* listed;   // others with room
};

// One lock for all sizes: the program is single-threaded but for the rendering kit's workers.
std::atomic_flag gLock = ATOMIC_FLAG_INIT;
SizeClass gClasses[kClasses];
char* gRunNext;   // pages of the current run not yet given to a size
char* gRunEnd;

class Hold {
public:
    Hold()
    {
        while (gLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Hold() { gLock.clear(std::memory_order_release); }
};

inline unsigned PageClass(const void* p)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    const size_t root = kRootBits ? size_t(uint64_t(a) >> 32) : 0;
    if (root >= (size_t(1) << kRootBits)) return 0;
    Leaf* leaf = gRoot[root].load(std::memory_order_acquire);
    if (!leaf) return 0;
    return (*leaf)[(a >> kPageBits) & ((size_t(1) << kLeafBits) - 1)].load(std::memory_order_relaxed);
}

inline Page* PageOf(void* p)
{
    return reinterpret_cast<Page*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(kPageBytes - 1));
}

bool MarkPage(char* page, unsigned cls)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(page);
    const size_t root = kRootBits ? size_t(uint64_t(a) >> 32) : 0;
    if (root >= (size_t(1) << kRootBits)) return false;
    Leaf* leaf = gRoot[root].load(std::memory_order_acquire);
    if (!leaf) {
        leaf = static_cast<Leaf*>(__real_calloc(1, sizeof(Leaf)));
        if (!leaf) return false;
        gRoot[root].store(leaf, std::memory_order_release);
    }
    (*leaf)[(a >> kPageBits) & ((size_t(1) << kLeafBits) - 1)].store(uint8_t(cls + 1),
                                                                    std::memory_order_relaxed);
    return true;
}

void ResetPage(Page* page, size_t cellBytes)
{
    page->free = nullptr;
    page->next = reinterpret_cast<char*>(page) + kPageHead;
    page->end = page->next + (kPageBytes - kPageHead) / cellBytes * cellBytes;
    page->used = 0;
}

// A new page for a size, under the lock; null when memory or the table has no room.
Page* NewPage(unsigned cls)
{
    if (gRunNext == gRunEnd) {
        // One page more than needed, to align the run's start to a page.
        char* run = static_cast<char*>(__real_malloc((kRunPages + 1) * kPageBytes));
        if (!run) return nullptr;
        const uintptr_t start = (reinterpret_cast<uintptr_t>(run) + kPageBytes - 1) & ~(kPageBytes - 1);
        gRunNext = reinterpret_cast<char*>(start);
        gRunEnd = gRunNext + kRunPages * kPageBytes;
    }
    char* at = gRunNext;
    if (!MarkPage(at, cls)) return nullptr;
    gRunNext += kPageBytes;
    auto* page = reinterpret_cast<Page*>(at);
    ResetPage(page, (cls + 1) * kGrain);
    page->link = nullptr;
    page->state = kPageCurrent;
    return page;
}

void* TakeCell(size_t size)
{
    const unsigned cls = size == 0 ? 0 : unsigned((size - 1) / kGrain);
    const size_t cellBytes = (cls + 1) * kGrain;
    Hold hold;
    SizeClass& c = gClasses[cls];
    for (;;) {
        if (Page* page = c.current) {
            if (void* cell = page->free) {
                page->free = *static_cast<void**>(cell);
                page->used++;
                return cell;
            }
            if (page->end - page->next >= ptrdiff_t(cellBytes)) {
                void* cell = page->next;
                page->next += cellBytes;
                page->used++;
                return cell;
            }
            page->state = kPageFull;
        }
        if (Page* page = c.listed) {
            c.listed = page->link;
            page->state = kPageCurrent;
            c.current = page;
            continue;
        }
        c.current = NewPage(cls);
        if (!c.current) return nullptr;
    }
}

void GiveCell(void* p, unsigned cls)
{
    Page* page = PageOf(p);
    Hold hold;
    *static_cast<void**>(p) = page->free;
    page->free = p;
    if (page->state == kPageFull) {
        SizeClass& c = gClasses[cls];
        page->link = c.listed;
        c.listed = page;
        page->state = kPageListed;
    }
    if (--page->used == 0) ResetPage(page, (cls + 1) * kGrain);
}

std::atomic<AllocationWatch> gWatch {nullptr};

void Watch(size_t size)
{
    if (AllocationWatch watch = gWatch.load(std::memory_order_relaxed)) watch(size);
}

void* Allocate(size_t size)
{
    Watch(size);
    if (size <= kLargest)
        if (void* cell = TakeCell(size)) return cell;
    return __real_malloc(size ? size : 1);
}

void Release(void* p)
{
    if (!p) return;
    if (const unsigned cls = PageClass(p)) GiveCell(p, cls - 1);
    else __real_free(p);
}

void* AllocateOrThrow(size_t size)
{
    for (;;) {
        if (void* p = Allocate(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* AllocateOrNull(size_t size) noexcept
{
    try {
        return AllocateOrThrow(size);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void SetAllocationWatch(AllocationWatch watch) { gWatch.store(watch); }

bool IsHeapCell(const void* block) { return block && PageClass(block) != 0; }

extern "C" {

void* __wrap_malloc(size_t size) { return Allocate(size); }

void __wrap_free(void* block) { Release(block); }

void* __wrap_calloc(size_t count, size_t size)
{
    if (count != 0 && size > SIZE_MAX / count) {
        Watch(SIZE_MAX);
        return nullptr;
    }
    const size_t total = count * size;
    if (total > kLargest) {
        Watch(total);
        return __real_calloc(count, size);
    }
    void* p = Allocate(total);
    if (p) std::memset(p, 0, total ? total : 1);
    return p;
}

void* __wrap_realloc(void* block, size_t size)
{
    if (!block) return Allocate(size);
    const unsigned cls = PageClass(block);
    if (!cls) {
        Watch(size);
        return __real_realloc(block, size);
    }
    if (size == 0) {
        Release(block);
        return nullptr;
    }
    const size_t cellBytes = cls * kGrain;
    // A block that still fits its cell and would not fit a smaller one stays.
    if (size <= cellBytes && size > cellBytes - kGrain) {
        Watch(size);
        return block;
    }
    void* moved = Allocate(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, size < cellBytes ? size : cellBytes);
    Release(block);
    return moved;
}

}  // extern "C"

void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
