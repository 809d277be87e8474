#include "libs/lads/core/files.h"

#include <cstdio>

#include "libs/lads/core/handles.h"

// The system's replacing move (kernel32): the kit replaces a target only with a complete file, in
// one step, with names in the program's own code page as the kernel passes them.
extern "C" __declspec(dllimport) int __stdcall MoveFileExA(const char* from, const char* to,
                                                           unsigned long flags);
extern "C" __declspec(dllimport) unsigned long __stdcall GetLastError();
extern "C" __declspec(dllimport) void __stdcall Sleep(unsigned long milliseconds);

namespace lads {
namespace {

constexpr unsigned long kMoveReplaceExisting = 0x1;
constexpr unsigned long kMoveWriteThrough = 0x8;
constexpr uint32_t kModeWrite = 2;

// Another program often opens a file just written, or the one it replaces, for a moment (a virus
// scanner, an indexer): the move waits up to 3 s for that, and refuses only a lasting hold.
bool MoveOver(const char* from, const char* to)
{
    constexpr unsigned long kAccessDenied = 5, kSharingViolation = 32, kLockViolation = 33;
    for (int attempt = 1; attempt <= 60; ++attempt) {
        if (MoveFileExA(from, to, kMoveReplaceExisting | kMoveWriteThrough)) return true;
        const unsigned long error = GetLastError();
        if (error != kSharingViolation && error != kLockViolation && error != kAccessDenied)
            return false;
        Sleep(50);
    }
    return false;
}

struct File : Object {
    static constexpr Kind kKind = Kind::File;
    std::FILE* stream = nullptr;
    std::string target;
    std::string staging;  // empty for a file read in place
    bool failed = false;
    uint64_t written = 0;

    // Whatever is not closed properly is given up.
    ~File() override
    {
        if (stream) std::fclose(stream);
        if (!staging.empty()) std::remove(staging.c_str());
    }
};

}  // namespace

LtHandle OpenFile(const char* name, uint32_t mode)
{
    if (!IsInstalled() || !name || !*name) return 0;
    auto file = std::make_unique<File>();
    file->target = name;
    if (mode & kModeWrite) {
        file->staging = file->target + ".lads-new";
        file->stream = std::fopen(file->staging.c_str(), "wb");
    } else {
        file->stream = std::fopen(name, "rb");
    }
    if (!file->stream) {
        file->staging.clear();
        return 0;
    }
    return AddObject(Kind::File, std::move(file));
}

LtStatus CloseFile(LtHandle handle)
{
    File* f = Find<File>(handle);
    if (!f) return IsInstalled() ? LI_STATUS_INVALID_CALL : LI_STATUS_NOT_INITIALISED;
    bool ok = !f->failed;
    if (std::fclose(f->stream) != 0) ok = false;
    f->stream = nullptr;
    if (!f->staging.empty()) {
        ok = ok && f->written > 0 && MoveOver(f->staging.c_str(), f->target.c_str());
        if (ok) f->staging.clear();
    }
    Release(handle);
    return ok ? LI_STATUS_OK : LI_STATUS_FAIL;
}

bool IsOpenFile(LtHandle file) { return Find<File>(file) != nullptr; }

bool IsWriteFile(LtHandle file)
{
    File* f = Find<File>(file);
    return f && !f->staging.empty();
}

bool FileWrite(LtHandle handle, const void* data, size_t bytes)
{
    File* f = Find<File>(handle);
    if (!f || f->staging.empty() || f->failed) return false;
    if (bytes && std::fwrite(data, 1, bytes, f->stream) != bytes) {
        f->failed = true;
        return false;
    }
    f->written += bytes;
    return true;
}

size_t FileRead(LtHandle handle, void* data, size_t bytes)
{
    File* f = Find<File>(handle);
    if (!f || !f->staging.empty()) return 0;
    return std::fread(data, 1, bytes, f->stream);
}

bool FileSeek(LtHandle handle, uint64_t offset)
{
    File* f = Find<File>(handle);
    return f && _fseeki64(f->stream, int64_t(offset), SEEK_SET) == 0;
}

int64_t FileTell(LtHandle handle)
{
    File* f = Find<File>(handle);
    return f ? _ftelli64(f->stream) : -1;
}

std::string FilePath(LtHandle handle)
{
    File* f = Find<File>(handle);
    return f ? f->target : std::string();
}

void FileFail(LtHandle handle)
{
    if (File* f = Find<File>(handle)) f->failed = true;
}

}  // namespace lads
