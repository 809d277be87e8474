// Stack dumps through dbghelp.dll loaded at run time, and the start-up request that keeps the
// operating system's error reporting away from the program.
#pragma once

#include <cstdio>

// Writes the call stack of the calling thread; maximum -1 writes every frame (at most 41).
void DumpCallStack(FILE* target, int maximum);
void DumpFullCallStack(FILE* target);
// The kernel's crash file writer calls this under its call-stack heading.
void ZrDumpStack(FILE* target);
// The return addresses of the calling thread's frames, from its caller's (skip 0) on; the count
// written. Takes no heap memory.
int ZrCaptureCallers(int skip, void** frames, int count);
void ZrExcludeFromErrorReporting();
