// The host functions: every byte of a drawing file that the codec reads or writes and every block
// of its memory pass through them. They are bound by name when the program is linked: zr.exe,
// velkdwg.dll and the tests each supply their own set (crthost.cpp is the one over the C
// runtime). The codec itself opens no file and calls no allocator but these.
#pragma once

#include <cstdint>

extern "C" {

// Streams are the host's buffered files; null is no file.
void* ACad3HostOpen(const char* path, const char* mode);
void* ACad3HostOpenRead(const char* path);
int32_t ACad3HostClose(void* stream);
int32_t ACad3HostRead(void* buffer, int32_t itemSize, int32_t itemCount, void* stream);
int32_t ACad3HostWrite(const void* data, int32_t itemSize, int32_t itemCount, void* stream);
int32_t ACad3HostPuts(const char* text, void* stream);
int32_t ACad3HostGetc(void* stream);
char* ACad3HostGetLine(char* buffer, int32_t size, void* stream);
int32_t ACad3HostEof(void* stream);
int32_t ACad3HostSeek(void* stream, int32_t offset, int32_t origin);
int32_t ACad3HostTell(void* stream);
int32_t ACad3HostFileLength(void* stream);
int32_t ACad3HostAccess(const char* path, int32_t mode);
void* ACad3HostMalloc(uint32_t size);
int16_t ACad3HostMemcpy(void* destination, const void* source, uint16_t length);
int16_t ACad3HostFree(void* block);
double ACad3HostAtof(const char* text);
// A save writes a temporary file beside the target and renames it over the target only when it
// is complete, so that a failed save leaves the old file as it was: 0 on success.
int32_t ACad3HostRename(const char* from, const char* to);
int32_t ACad3HostRemove(const char* path);
}
