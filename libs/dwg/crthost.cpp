// The host functions over the C runtime (host.h, crthost.h): every stream is fully buffered with
// 8192 bytes, every block carries its size in front so that the live bytes can be counted.
#include "libs/dwg/crthost.h"
#include "libs/dwg/host.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>
#include <mutex>
#include <windows.h>

namespace {

dwg::HostCounts counts;  // the streams' and bytes' counts, under the lock
std::mutex lock;
// The memory's counts apart, without the lock: a save makes and frees millions of blocks, and a
// lock taken twice for each cost more than the heap.
std::atomic<int64_t> liveBlocks {0}, liveBytes {0}, peakBytes {0}, ceiling {0}, allocations {0};

void RaisePeak(int64_t live)
{
    int64_t peak = peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

constexpr size_t kBlockHead = 16;  // keeps every block aligned for any type
constexpr int kMoveAttempts = 60;  // 50 ms apart: a hold of 3 s
constexpr DWORD kMoveRetryMs = 50;

FILE* Buffered(FILE* f)
{
    if (f) setvbuf(f, nullptr, _IOFBF, 8192);
    return f;
}

void* Opened(FILE* f)
{
    if (!f) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    counts.openStreams++;
    counts.opens++;
    return f;
}

void AddRead(int64_t n)
{
    std::lock_guard<std::mutex> guard(lock);
    counts.bytesRead += n;
}

void AddWritten(int64_t n)
{
    std::lock_guard<std::mutex> guard(lock);
    counts.bytesWritten += n;
}

}  // namespace

namespace dwg {

HostCounts GetHostCounts()
{
    std::lock_guard<std::mutex> guard(lock);
    HostCounts now = counts;
    now.liveBlocks = liveBlocks.load();
    now.liveBytes = liveBytes.load();
    now.peakBytes = peakBytes.load();
    now.allocations = allocations.load();
    return now;
}

void ResetHostCounts()
{
    std::lock_guard<std::mutex> guard(lock);
    HostCounts kept;
    kept.openStreams = counts.openStreams;
    counts = kept;
    peakBytes.store(liveBytes.load());
    allocations.store(0);
}

void SetHostMemoryCeiling(int64_t bytes) { ceiling.store(bytes); }

}  // namespace dwg

extern "C" {

void* ACad3HostOpen(const char* path, const char* mode)
{
    if (!path || !mode) return nullptr;
    return Opened(Buffered(fopen(path, mode)));
}

void* ACad3HostOpenRead(const char* path)
{
    if (!path) return nullptr;
    return Opened(Buffered(fopen(path, "rb")));
}

int32_t ACad3HostClose(void* stream)
{
    if (!stream) return EOF;
    {
        std::lock_guard<std::mutex> guard(lock);
        counts.openStreams--;
    }
    return fclose(static_cast<FILE*>(stream));
}

int32_t ACad3HostRead(void* buffer, int32_t itemSize, int32_t itemCount, void* stream)
{
    if (!stream || itemSize <= 0 || itemCount <= 0) return 0;
    size_t n = fread(buffer, size_t(itemSize), size_t(itemCount), static_cast<FILE*>(stream));
    AddRead(int64_t(n) * itemSize);
    return int32_t(n);
}

int32_t ACad3HostWrite(const void* data, int32_t itemSize, int32_t itemCount, void* stream)
{
    if (!stream || itemSize <= 0 || itemCount <= 0) return 0;
    size_t n = fwrite(data, size_t(itemSize), size_t(itemCount), static_cast<FILE*>(stream));
    AddWritten(int64_t(n) * itemSize);
    return int32_t(n);
}

int32_t ACad3HostPuts(const char* text, void* stream)
{
    if (!stream || !text) return EOF;
    int r = fputs(text, static_cast<FILE*>(stream));
    if (r >= 0) AddWritten(int64_t(strlen(text)));
    return r;
}

int32_t ACad3HostGetc(void* stream)
{
    if (!stream) return EOF;
    int c = fgetc(static_cast<FILE*>(stream));
    if (c != EOF) AddRead(1);
    return c;
}

// One text line: it keeps its first terminator byte (CR or LF) when there is room for it, and a
// CR LF or LF CR pair counts as one end of line. A line longer than the buffer is cut to
// size - 1 bytes; the next call goes on with the rest of it.
char* ACad3HostGetLine(char* buffer, int32_t size, void* stream)
{
    FILE* f = static_cast<FILE*>(stream);
    if (!f || !buffer || size <= 0 || feof(f)) return nullptr;
    int32_t n = 0;
    int c = 0;
    while (n < size - 1) {
        c = fgetc(f);
        if (c == EOF) break;
        buffer[n++] = char(c);
        if (c == '\r' || c == '\n') break;
    }
    buffer[n] = 0;
    AddRead(n);
    if (n > 0 && (c == '\r' || c == '\n')) {
        int next = fgetc(f);
        if (next != EOF) {
            if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r'))
                AddRead(1);
            else
                ungetc(next, f);
        }
    }
    return buffer;
}

int32_t ACad3HostEof(void* stream) { return stream && feof(static_cast<FILE*>(stream)) ? 1 : 0; }

int32_t ACad3HostSeek(void* stream, int32_t offset, int32_t origin)
{
    static const int kOrigins[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!stream || origin < 0 || origin > 2) return -1;
    return fseek(static_cast<FILE*>(stream), offset, kOrigins[origin]) == 0 ? 0 : -1;
}

int32_t ACad3HostTell(void* stream)
{
    if (!stream) return -1;
    long p = ftell(static_cast<FILE*>(stream));
    return p < 0 || p > INT32_MAX ? -1 : int32_t(p);
}

int32_t ACad3HostFileLength(void* stream)
{
    FILE* f = static_cast<FILE*>(stream);
    if (!f) return -1;
    long here = ftell(f);
    if (here < 0 || fseek(f, 0, SEEK_END) != 0) return -1;
    long end = ftell(f);
    fseek(f, here, SEEK_SET);
    return end < 0 || end > INT32_MAX ? -1 : int32_t(end);
}

int32_t ACad3HostAccess(const char* path, int32_t mode)
{
    if (!path || (mode != 0 && mode != 2 && mode != 4 && mode != 6)) return -1;
    return _access(path, mode) == 0 ? 0 : -1;
}

void* ACad3HostMalloc(uint32_t size)
{
    const int64_t most = ceiling.load(std::memory_order_relaxed);
    if (most > 0 && liveBytes.load(std::memory_order_relaxed) + int64_t(size) > most)
        return nullptr;
    unsigned char* p = static_cast<unsigned char*>(malloc(size_t(size) + kBlockHead));
    if (!p) return nullptr;
    memcpy(p, &size, sizeof size);
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    allocations.fetch_add(1, std::memory_order_relaxed);
    RaisePeak(liveBytes.fetch_add(size, std::memory_order_relaxed) + size);
    return p + kBlockHead;
}

int16_t ACad3HostMemcpy(void* destination, const void* source, uint16_t length)
{
    if (length) memmove(destination, source, length);
    return 1;
}

int16_t ACad3HostFree(void* block)
{
    if (!block) return 1;
    unsigned char* p = static_cast<unsigned char*>(block) - kBlockHead;
    uint32_t size;
    memcpy(&size, p, sizeof size);
    liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    liveBytes.fetch_sub(size, std::memory_order_relaxed);
    free(p);
    return 1;
}

double ACad3HostAtof(const char* text) { return text ? atof(text) : 0.0; }

int32_t ACad3HostRename(const char* from, const char* to)
{
    if (!from || !to) return -1;
    // A read-only target is never replaced (Wine would replace it; Windows refuses).
    const DWORD attributes = GetFileAttributesA(to);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        errno = EACCES;
        return -1;
    }
    // The new bytes on the disk before the file takes the old one's name.
    HANDLE file = CreateFileA(from, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        FlushFileBuffers(file);
        CloseHandle(file);
    }
    // A file just written is often opened for a moment by another program (a virus scanner, an
    // indexer, a folder kept in sync, a file list beside): the move waits that moment out, and
    // only a hold of some seconds refuses the export.
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
        error = GetLastError();
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED && !folder);
        if (!held || attempt >= kMoveAttempts) break;
        Sleep(kMoveRetryMs);
    }
    // A target another program holds open is refused as access denied too: it is in use when it
    // cannot be opened for deletion beside the holder.
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        HANDLE probe =
            CreateFileA(to, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE)
            error = GetLastError();
        else
            CloseHandle(probe);
    }
    // The caller tells the user why, as for the other steps: errno as the C runtime sets it.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        errno = ENOENT;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EBUSY;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        errno = EACCES;
        break;
    default:
        errno = EIO;
        break;
    }
    return -1;
}

int32_t ACad3HostRemove(const char* path) { return path && remove(path) == 0 ? 0 : -1; }
}
