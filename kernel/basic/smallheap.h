// The program's heap (kernel/basic/smallheap.cpp) serves malloc, calloc, realloc, free and
// operator new and delete of every executable linked with the kernel.
#pragma once

#include <cstddef>

// Chosen once per run, by ZR_HEAP (library, cells, check) or else the build's default:
// - Library: every call goes to the C library's heap;
// - Cells: blocks up to 256 bytes come from cells of the program's own;
// - Check: every block lies between guard bytes checked when it is freed, and a freed block is
//   filled and held back from reuse for a while, so that writes past a block or after its free
//   are reported with the block's size and the addresses that made and freed it.
enum class HeapMode {
    Library,
    Cells,
    Check
};
HeapMode CurrentHeapMode();

// Called with the size of every allocation asked for, before it is made; null for none.
using AllocationWatch = void (*)(size_t size);
void SetAllocationWatch(AllocationWatch watch);
// Whether the block is one of the heap's own cells (not the C library's).
bool IsHeapCell(const void* block);
// Cells are taken from pages of the zone set here (0, the default, or 1) until it is set again,
// so that what is made meanwhile lies apart from the rest; the previous zone is answered.
int SetHeapZone(int zone);

// What the checking mode found wrong with a block.
struct HeapFault {
    const char* what;  // "written past its end", "written after its free", "freed twice"
    const void* block;
    size_t size;          // as asked for
    size_t offset;        // of the first spoilt byte from the block's start
    const void* madeBy;   // return address of the call that made it
    const void* freedBy;  // and of the one that freed it (null while live)
};
// The default report writes the fault, the return addresses of the calls that made, freed and
// found the block and the program's load address to stderr, and aborts; tests put their own.
using HeapFaultReport = void (*)(const HeapFault& fault);
void SetHeapFaultReport(HeapFaultReport report);
// The checking mode's full check, also made at the end of the run: the guard bytes of every live
// block, and every block held back, which is released. Nothing in the other modes.
void CheckAllBlocks();
