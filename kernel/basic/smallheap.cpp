// The program's heap: malloc, calloc, realloc, free (the executables are linked with --wrap for
// them) and operator new and delete. Small blocks come from cells of sixteen sizes carved from
// 64 KB pages, larger ones from the C library's heap. Under Wine a heap call costs 200 ns to
// 1 us (a free among many live blocks the most), and a drawing's load makes and frees hundreds
// of thousands of small records. Cells go back to their size's free list and stay for the run.
// A page is found from a block's address through a table of the pages, so a block that the C
// library made itself (strdup, _fullpath) still goes back to it.
// A second zone of pages keeps apart what is made while the caller has it set (a drawing's read
// of the objects' own tables), so that the objects' cells still lie together.
// The checking mode puts every block between guard bytes instead, over the C library's heap,
// and holds freed blocks back filled with a pattern: a fault that a roomy heap hides shows.
#include "kernel/basic/smallheap.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/stackdump.h"

#ifndef ZR_HEAP_DEFAULT
#define ZR_HEAP_DEFAULT 0
#endif

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void __real_free(void* block);
}

namespace {

constexpr size_t kGrain = 16;    // every cell aligned as malloc's blocks are
constexpr size_t kClasses = 16;  // cells of 16, 32, ... 256 bytes
constexpr size_t kLargest = kGrain * kClasses;
constexpr unsigned kPageBits = 16;  // 64 KB pages
constexpr size_t kPageBytes = size_t(1) << kPageBits;
constexpr size_t kRunPages = 16;  // pages taken from malloc at a time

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
    void* free;  // cells given back
    char* next;  // cells not yet handed out, up to end
    char* end;
    Page* link;  // the next page of its size's list of pages with room
    uint32_t used;
    uint8_t state;
    uint8_t zone;
};
enum : uint8_t {
    kPageCurrent,
    kPageListed,
    kPageFull
};
constexpr size_t kPageHead = (sizeof(Page) + kGrain - 1) / kGrain * kGrain;

struct SizeClass {
    Page* current;  // where cells are handed out from
    Page* listed;   // others with room
};

// One lock for all sizes: the program is single-threaded but for the rendering kit's workers.
std::atomic_flag gLock = ATOMIC_FLAG_INIT;
constexpr int kZones = 2;
SizeClass gClasses[kZones][kClasses];
int gZone = 0;  // read under the lock; a worker's block made meanwhile lands in it, harmlessly
// Pages of each zone's current run not yet given to a size: a zone's pages lie together.
char* gRunNext[kZones];
char* gRunEnd[kZones];

class Hold {
public:
    Hold()
    {
        while (gLock.test_and_set(std::memory_order_acquire)) { }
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
    return (*leaf)[(a >> kPageBits) & ((size_t(1) << kLeafBits) - 1)].load(
        std::memory_order_relaxed);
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
Page* NewPage(unsigned cls, int zone)
{
    char*& runNext = gRunNext[zone];
    char*& runEnd = gRunEnd[zone];
    if (runNext == runEnd) {
        // One page more than needed, to align the run's start to a page.
        char* run = static_cast<char*>(__real_malloc((kRunPages + 1) * kPageBytes));
        if (!run) return nullptr;
        const uintptr_t start =
            (reinterpret_cast<uintptr_t>(run) + kPageBytes - 1) & ~(kPageBytes - 1);
        runNext = reinterpret_cast<char*>(start);
        runEnd = runNext + kRunPages * kPageBytes;
    }
    char* at = runNext;
    if (!MarkPage(at, cls)) return nullptr;
    runNext += kPageBytes;
    auto* page = reinterpret_cast<Page*>(at);
    ResetPage(page, (cls + 1) * kGrain);
    page->link = nullptr;
    page->state = kPageCurrent;
    page->zone = static_cast<uint8_t>(zone);
    return page;
}

void* TakeCell(size_t size)
{
    const unsigned cls = size == 0 ? 0 : unsigned((size - 1) / kGrain);
    const size_t cellBytes = (cls + 1) * kGrain;
    Hold hold;
    const int zone = gZone;
    SizeClass& c = gClasses[zone][cls];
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
        c.current = NewPage(cls, zone);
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
        SizeClass& c = gClasses[page->zone][cls];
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

// The mode is read at the first call (the C runtime's start-up, on one thread) and kept: a block
// must go back to the heap that made it.
int gMode = -1;

HeapMode DecideMode()
{
    char text[16];
    int mode = ZR_HEAP_DEFAULT;
    if (ZrGetProcessEnv("ZR_HEAP", text, sizeof text) > 0) {
        if (!std::strcmp(text, "library"))
            mode = int(HeapMode::Library);
        else if (!std::strcmp(text, "cells"))
            mode = int(HeapMode::Cells);
        else if (!std::strcmp(text, "check"))
            mode = int(HeapMode::Check);
    }
    gMode = mode;
    return HeapMode(mode);
}

inline HeapMode Mode() { return gMode < 0 ? DecideMode() : HeapMode(gMode); }

// The checking mode. A block: its head, the bytes asked for, guard bytes up to the next 16 and
// 16 more. Freed, its bytes and guard are filled and it waits in a ring before the C library
// gets it back; whatever changed them meanwhile wrote after the free.
// The tag comes last: a block of the C library itself is told by the word just before it.
constexpr int kFrames = 6;
struct CheckHead {
    const void* made[kFrames];
    const void* freed[kFrames];
    CheckHead* prev;  // the live blocks' ring
    CheckHead* next;
    size_t size;
    uintptr_t tag;  // the block's address mixed with its state; anything else: not ours
};
static_assert(sizeof(CheckHead) % kGrain == 0, "blocks aligned as malloc's");
constexpr uintptr_t kLiveTag = uintptr_t(0x6C697665626C6F63ull);
constexpr uintptr_t kFreedTag = uintptr_t(0x667265656462636Bull);
constexpr unsigned char kFreshByte = 0xCD, kGuardByte = 0xAB, kFreedByte = 0xDD;
constexpr size_t kHeldBlocks = size_t(1) << 22;
constexpr size_t kHeldBytes = size_t(32) << (sizeof(void*) > 4 ? 25 : 20);  // 1 GB, 32 MB

CheckHead* HeadOf(const void* p)
{
    return reinterpret_cast<CheckHead*>(const_cast<char*>(static_cast<const char*>(p))) - 1;
}
inline uintptr_t Tag(uintptr_t state, const void* p)
{
    return state ^ reinterpret_cast<uintptr_t>(p);
}
inline size_t GuardBytes(size_t size)
{
    return (size + kGrain - 1) / kGrain * kGrain - size + kGrain;
}

CheckHead gLive {{}, {}, &gLive, &gLive, 0, 0};  // the live blocks, under the lock
CheckHead** gHeld;                               // the ring of freed blocks held back
size_t gHeldFirst, gHeldCount, gHeldSize;

std::atomic<HeapFaultReport> gReport {nullptr};
extern "C" char __ImageBase;

void DefaultReport(const HeapFault& f)
{
    std::fprintf(stderr, "heap: a block of %zu bytes at %p %s (byte %zu)\n", f.size, f.block,
                 f.what, f.offset);
    const CheckHead* head = HeadOf(f.block);
    std::fprintf(stderr, "heap: made by");
    for (const void* a : head->made) std::fprintf(stderr, " %p", a);
    std::fprintf(stderr, "; freed by");
    for (const void* a : head->freed) std::fprintf(stderr, " %p", a);
    void* now[8] = {};
    ZrCaptureCallers(1, now, 8);
    std::fprintf(stderr, "; found by");
    for (const void* a : now) std::fprintf(stderr, " %p", a);
    std::fprintf(stderr, "; the program is loaded at %p\n", static_cast<void*>(&__ImageBase));
    std::fflush(stderr);
    std::abort();
}

void Fault(const char* what, const void* block, size_t offset)
{
    const CheckHead* head = HeadOf(block);
    HeapFault f {what, block, head->size, offset, head->made[0], head->freed[0]};
    HeapFaultReport report = gReport.load();
    (report ? report : DefaultReport)(f);
}

void Callers(const void** frames)
{
    void* got[kFrames] = {};
    ZrCaptureCallers(1, got, kFrames);
    for (int i = 0; i < kFrames; i++) frames[i] = got[i];
}

void* CheckedAllocate(size_t size)
{
    Watch(size);
    if (size > SIZE_MAX / 2) return nullptr;
    const size_t guard = GuardBytes(size);
    auto* head = static_cast<CheckHead*>(__real_malloc(sizeof(CheckHead) + size + guard));
    if (!head) return nullptr;
    char* p = reinterpret_cast<char*>(head + 1);
    head->size = size;
    head->tag = Tag(kLiveTag, p);
    Callers(head->made);
    for (const void*& a : head->freed) a = nullptr;
    std::memset(p, kFreshByte, size);
    std::memset(p + size, kGuardByte, guard);
    Hold hold;
    head->prev = &gLive;
    head->next = gLive.next;
    gLive.next->prev = head;
    gLive.next = head;
    return p;
}

// The first byte of a live block's guard that is spoilt, or none.
size_t SpoiltGuard(const CheckHead* head)
{
    const auto* p = reinterpret_cast<const unsigned char*>(head + 1);
    const size_t n = head->size + GuardBytes(head->size);
    for (size_t i = head->size; i < n; i++)
        if (p[i] != kGuardByte) return i;
    return SIZE_MAX;
}

// A block let go of by the ring: checked and given back to the C library.
void LetGo(CheckHead* head)
{
    const auto* p = reinterpret_cast<const unsigned char*>(head + 1);
    const size_t n = head->size + GuardBytes(head->size);
    for (size_t i = 0; i < n; i++)
        if (p[i] != kFreedByte) {
            Fault("written after its free", p, i);
            break;
        }
    __real_free(head);
}

// Whether the block is one the checking mode made; faults for one already freed.
bool CheckedBlock(const void* p, const char* afterFree)
{
    const CheckHead* head = HeadOf(p);
    if (head->tag == Tag(kLiveTag, p)) return true;
    if (head->tag == Tag(kFreedTag, p)) Fault(afterFree, p, 0);
    return false;
}

// The live block that holds the address inside it, or null. A walk over all of them: only for
// the few blocks that are not the checking mode's.
const void* BlockAround(const void* p, size_t* offset)
{
    const auto* at = static_cast<const char*>(p);
    Hold hold;
    for (CheckHead* h = gLive.next; h != &gLive; h = h->next) {
        const char* start = reinterpret_cast<const char*>(h + 1);
        if (at > start - sizeof(CheckHead) && at < start + h->size + GuardBytes(h->size)) {
            *offset = size_t(at - start);
            return start;
        }
    }
    return nullptr;
}

// A block that is not the checking mode's goes to the C library, unless it lies inside one of
// the mode's blocks: a free of an address that no allocation returned.
bool Foreign(void* p, const char* what)
{
    size_t offset = 0;
    if (const void* around = BlockAround(p, &offset)) {
        Fault(what, around, offset);
        return false;
    }
    return true;
}

void CheckedRelease(void* block)
{
    if (!block) return;
    if (!CheckedBlock(block, "freed twice")) {
        if (HeadOf(block)->tag != Tag(kFreedTag, block) && Foreign(block, "freed inside it"))
            __real_free(block);
        return;
    }
    CheckHead* head = HeadOf(block);
    auto* p = static_cast<unsigned char*>(block);
    const size_t n = head->size + GuardBytes(head->size);
    const size_t spoilt = SpoiltGuard(head);
    if (spoilt != SIZE_MAX) Fault("written past its end", block, spoilt);
    Callers(head->freed);
    head->tag = Tag(kFreedTag, block);
    std::memset(p, kFreedByte, n);
    CheckHead* out = nullptr;
    {
        Hold hold;
        head->prev->next = head->next;
        head->next->prev = head->prev;
        if (!gHeld)
            gHeld = static_cast<CheckHead**>(__real_calloc(kHeldBlocks, sizeof(CheckHead*)));
        if (!gHeld) {
            out = head;
        } else {
            gHeld[(gHeldFirst + gHeldCount++) % kHeldBlocks] = head;
            gHeldSize += head->size;
            if (gHeldCount == kHeldBlocks || gHeldSize > kHeldBytes) {
                out = gHeld[gHeldFirst];
                gHeldFirst = (gHeldFirst + 1) % kHeldBlocks;
                gHeldCount--;
                gHeldSize -= out->size;
            }
        }
    }
    if (out) LetGo(out);
}

void* CheckedRealloc(void* block, size_t size)
{
    if (!block) return CheckedAllocate(size);
    if (!CheckedBlock(block, "reallocated after its free")) {
        if (HeadOf(block)->tag == Tag(kFreedTag, block)) return nullptr;
        if (!Foreign(block, "reallocated inside it")) return nullptr;
        Watch(size);
        return __real_realloc(block, size);
    }
    if (size == 0) {
        CheckedRelease(block);
        return nullptr;
    }
    // Always moved, so that a pointer kept across the call shows.
    void* moved = CheckedAllocate(size);
    if (!moved) return nullptr;
    const size_t old = HeadOf(block)->size;
    std::memcpy(moved, block, size < old ? size : old);
    CheckedRelease(block);
    return moved;
}

void* Allocate(size_t size)
{
    switch (Mode()) {
    case HeapMode::Library:
        Watch(size);
        return __real_malloc(size);
    case HeapMode::Check:
        return CheckedAllocate(size);
    case HeapMode::Cells:
        break;
    }
    Watch(size);
    if (size <= kLargest)
        if (void* cell = TakeCell(size)) return cell;
    return __real_malloc(size ? size : 1);
}

void Release(void* p)
{
    if (!p) return;
    switch (Mode()) {
    case HeapMode::Library:
        __real_free(p);
        return;
    case HeapMode::Check:
        CheckedRelease(p);
        return;
    case HeapMode::Cells:
        break;
    }
    if (const unsigned cls = PageClass(p))
        GiveCell(p, cls - 1);
    else
        __real_free(p);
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

// What is still live or held back at the end of the run is checked too.
struct CheckAtExit {
    ~CheckAtExit() { CheckAllBlocks(); }
} gCheckAtExit;

}  // namespace

HeapMode CurrentHeapMode() { return Mode(); }

void SetAllocationWatch(AllocationWatch watch) { gWatch.store(watch); }

void SetHeapFaultReport(HeapFaultReport report) { gReport.store(report); }

void CheckAllBlocks()
{
    if (Mode() != HeapMode::Check) return;
    // The faults are reported outside the lock: a report may take memory.
    constexpr int kAtMost = 16;
    const void* spoilt[kAtMost];
    size_t offsets[kAtMost];
    int found = 0;
    {
        Hold hold;
        for (CheckHead* h = gLive.next; h != &gLive && found < kAtMost; h = h->next) {
            const size_t at = SpoiltGuard(h);
            if (at != SIZE_MAX) {
                spoilt[found] = h + 1;
                offsets[found++] = at;
            }
        }
    }
    for (int i = 0; i < found; i++) Fault("written past its end", spoilt[i], offsets[i]);
    for (;;) {
        CheckHead* out = nullptr;
        {
            Hold hold;
            if (!gHeldCount) return;
            out = gHeld[gHeldFirst];
            gHeldFirst = (gHeldFirst + 1) % kHeldBlocks;
            gHeldCount--;
            gHeldSize -= out->size;
        }
        LetGo(out);
    }
}

bool IsHeapCell(const void* block) { return block && PageClass(block) != 0; }

int SetHeapZone(int zone)
{
    Hold hold;
    const int before = gZone;
    gZone = zone > 0 && zone < kZones ? zone : 0;
    return before;
}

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
    if (Mode() != HeapMode::Cells || total > kLargest) {
        if (Mode() == HeapMode::Check) {
            void* p = CheckedAllocate(total);
            if (p) std::memset(p, 0, total);
            return p;
        }
        Watch(total);
        return __real_calloc(count, size);
    }
    void* p = Allocate(total);
    if (p) std::memset(p, 0, total ? total : 1);
    return p;
}

void* __wrap_realloc(void* block, size_t size)
{
    switch (Mode()) {
    case HeapMode::Library:
        Watch(size);
        return __real_realloc(block, size);
    case HeapMode::Check:
        return CheckedRealloc(block, size);
    case HeapMode::Cells:
        break;
    }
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
