// The program's heap (kernel/basic/smallheap.cpp) serves malloc, calloc, realloc, free and
// operator new and delete of every executable linked with the kernel.
#pragma once

#include <cstddef>

// Called with the size of every allocation asked for, before it is made; null for none.
using AllocationWatch = void (*)(size_t size);
void SetAllocationWatch(AllocationWatch watch);
// Whether the block is one of the heap's own cells (not the C library's).
bool IsHeapCell(const void* block);
