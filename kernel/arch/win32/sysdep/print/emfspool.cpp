// The spool file: whole metafile images one after the other, found again by their offsets.
#include <cstdio>
#include <cstring>
#include <new>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/emfprint");

namespace {

constexpr int kHeaderBytes = 108;
// A spooled page never comes near this; a larger size read from the file is damage.
constexpr uint32_t kMaxPageBytes = uint32_t(256) << 20;

FILE* FileOf(EmfSpoolFile* spool) { return spool ? static_cast<FILE*>(spool->file) : nullptr; }

int64_t FileEnd(FILE* file)
{
    if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
    return _ftelli64(file);
}

uint8_t* TryAllocate(size_t bytes) { return new (std::nothrow) uint8_t[bytes ? bytes : 1]; }

}  // namespace

EmfSpoolFile* NewSpoolFile() { return new EmfSpoolFile {nullptr, nullptr, -1}; }

int SpoolFileCreate(EmfSpoolFile* spool, const char* fileName)
{
    if (!spool) return 0;
    // A file that holds something is someone's: the spool never truncates it.
    int64_t existing = fileName ? GetFileSize(fileName) : -1;
    int open = existing <= 0 && SpoolFileOpen(spool, fileName, "w+b");
    if (existing > 0) zprintf("SpoolFileCreate: %s is not empty\n", fileName);
    spool->lastPage = -1;
    delete spool->offsets;
    spool->offsets = new std::vector<int64_t>();
    spool->offsets->reserve(10);
    return open;
}

int SpoolFileOpen(EmfSpoolFile* spool, const char* fileName, const char* mode)
{
    if (!spool || !fileName || !mode) return 0;
    if (spool->file) SpoolFileClose(spool);
    FILE* file = FOpenStd(fileName, mode);
    if (!file) {
        zprintf("SpoolFileOpen: FOpen %s mode %s failed\n", fileName, mode);
        return 0;
    }
    spool->file = file;
    return 1;
}

int SpoolFileReindex(EmfSpoolFile* spool)
{
    FILE* file = FileOf(spool);
    if (!file) return 0;
    auto* offsets = new std::vector<int64_t>();
    int64_t end = FileEnd(file), at = 0;
    bool whole = end >= 0;
    while (whole && at < end) {
        uint32_t size = SpoolFileGetEmfSize(spool, at);
        whole = size >= kHeaderBytes && size <= kMaxPageBytes && size % 4 == 0 &&
                int64_t(size) <= end - at;
        if (whole) {
            offsets->push_back(at);
            at += size;
        }
    }
    if (!whole) offsets->clear();
    delete spool->offsets;
    spool->offsets = offsets;
    spool->lastPage = int32_t(offsets->size()) - 1;
    return whole ? 1 : 0;
}

void SpoolFileClose(EmfSpoolFile* spool)
{
    if (!spool || !spool->file) return;
    FClose(FileOf(spool));
    spool->file = nullptr;
    delete spool->offsets;
    spool->offsets = nullptr;
}

int SpoolFileIsOpen(EmfSpoolFile* spool) { return spool && spool->file ? 1 : 0; }

int SpoolFileCount(EmfSpoolFile* spool)
{
    return spool && spool->offsets ? int(spool->offsets->size()) : 0;
}

int SpoolFileAppend(EmfSpoolDoc* doc, EmfSpoolFile* spool, HENHMETAFILE__* metafile)
{
    FILE* file = FileOf(spool);
    if (!spool || !metafile || !file || !spool->offsets) return -1;
    HENHMETAFILE handle = reinterpret_cast<HENHMETAFILE>(metafile);
    UINT size = GetEnhMetaFileBits(handle, 0, nullptr);
    uint8_t* buffer = size ? TryAllocate(size) : nullptr;
    if (!buffer) {
        if (size) EmfDocNotice(doc, "Print Spooler", "EmfOutOfMemoryErrorMessage");
        return -1;
    }
    if (GetEnhMetaFileBits(handle, size, buffer) != size) {
        zprintf("SpoolFileAppend: GetEnhMetaFileBits failed\n");
        delete[] buffer;
        return -1;
    }
    int64_t offset = FileEnd(file);
    size_t written = offset >= 0 ? fwrite(buffer, 1, size, file) : 0;
    delete[] buffer;
    int page = -1;
    if (written == size) {
        page = ++spool->lastPage;
        if (size_t(page) >= spool->offsets->size()) spool->offsets->resize(size_t(page) + 1);
        (*spool->offsets)[size_t(page)] = offset;
    } else {
        zprintf("SpoolFileAppend: fwrite failed %p\n", reinterpret_cast<void*>(written));
    }
    fflush(file);
    return page;
}

uint32_t SpoolFileGetEmfSize(EmfSpoolFile* spool, int64_t offset)
{
    FILE* file = FileOf(spool);
    if (!file || offset < 0) return 0;
    if (_fseeki64(file, offset, SEEK_SET) != 0) {
        zprintf("SpoolFileGetEmfSize: Seek error %p %d\n", static_cast<void*>(file), int(offset));
        return 0;
    }
    uint8_t header[kHeaderBytes] = {};
    if (fread(header, kHeaderBytes, 1, file) != 1) {
        zprintf("SpoolFileGetEmfSize: Read error\n");
        return 0;
    }
    return uint32_t(header[48]) | uint32_t(header[49]) << 8 | uint32_t(header[50]) << 16 |
           uint32_t(header[51]) << 24;
}

EmfSpoolPage* SpoolFileGet(EmfSpoolDoc* doc, EmfSpoolFile* spool, int page)
{
    FILE* file = FileOf(spool);
    if (!file || page < 0 || page >= SpoolFileCount(spool)) return nullptr;
    int64_t offset = (*spool->offsets)[size_t(page)];
    uint32_t size = SpoolFileGetEmfSize(spool, offset);
    // The size comes from the file: it must fit what the file holds there, so a damaged header
    // cannot ask for more memory than the file has bytes.
    int64_t end = FileEnd(file);
    if (size < kHeaderBytes || size > kMaxPageBytes || end < 0 || int64_t(size) > end - offset) {
        zprintf("SpoolFileGet: page %d of %u bytes at %lld does not fit the file\n", page,
                unsigned(size), static_cast<long long>(offset));
        return nullptr;
    }
    uint8_t* buffer = TryAllocate(size);
    if (!buffer) {
        EmfDocNotice(doc, "Print Spooler", "EmfOutOfMemoryErrorMessage");
        return nullptr;
    }
    if (_fseeki64(file, offset, SEEK_SET) != 0) {
        zprintf("SpoolFileGet: fseek error %d\n", int(offset));
        delete[] buffer;
        return nullptr;
    }
    size_t got = fread(buffer, 1, size, file);
    if (got != size) {
        zprintf("SpoolFileGet: fread failed %p %p %p %d %d\n",
                reinterpret_cast<void*>(intptr_t(offset)), reinterpret_cast<void*>(uintptr_t(size)),
                reinterpret_cast<void*>(got), feof(file) ? 1 : 0, ferror(file) ? 1 : 0);
        delete[] buffer;
        return nullptr;
    }
    // The records are checked before the window system trusts them.
    HENHMETAFILE__* metafile = ZrEnhMetaFileFromBits(buffer, size);
    delete[] buffer;
    if (!metafile) {
        zprintf("SpoolFileGet: SetEnhMetaFileBits failed (%s)\n", ZrEnhMetaFileError());
        return nullptr;
    }
    return NewSpoolPage(spool, page, metafile);
}

void DeleteSpoolFile(EmfSpoolFile* spool)
{
    if (!spool) return;
    SpoolFileClose(spool);
    delete spool->offsets;
    delete spool;
}

EmfSpoolPage* NewSpoolPage(EmfSpoolFile* spool, int page, HENHMETAFILE__* metafile)
{
    if (!spool || !metafile) return nullptr;
    return new EmfSpoolPage {page, spool, metafile};
}

void DeleteSpoolPage(EmfSpoolPage* page)
{
    if (!page) return;
    ZrDeleteEnhMetaFile(page->metafile);
    delete page;
}

int PlaySpoolPage(EmfSpoolPage* page, PixWindowRec* px, const RectValue* rect)
{
    if (!page || !px) return 0;
    if (rect) return ZrPlayEnhMetaFile(px, page->metafile, rect);
    RectValue whole = MakeRect(0, 0, PixWindowWidth(px), PixWindowHeight(px));
    return ZrPlayEnhMetaFile(px, page->metafile, &whole);
}
