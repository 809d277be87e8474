// A small program for the end-to-end tests: the files a drawing archive carries, unpacked by the
// kernel's own readers into a folder (the archive's block found through its header, expanded by
// the block compressor and read by the external files' unpacker). The exit code is the number
// of files unpacked, or 255 when the archive's block could not be read.
//   archread ARCHIVE FOLDER
#include <windows.h>

#include <cstdio>
#include <string>

#include "kernel/basic/cstr.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/compressor.h"
#include "kernel/core/externalfiles.h"

namespace {

constexpr int kFailed = 255;
constexpr long kArchiveWord = 4 * 16;  // the header word that points at the block

std::string Temp(const char* name)
{
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name + std::to_string(GetCurrentProcessId());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return kFailed;
    SetBinFileMode(1);
    const std::string packed = Temp("archread-packed-"), plain = Temp("archread-plain-");
    if (!BinOpen(argv[1], "rb")) return kFailed;
    BinSeekRead(kArchiveWord);
    const int32_t block = BinGetInt();
    int copied = 0;
    if (block > kArchiveWord) {
        BinSeekRead(block);
        copied = BinGetFile(CStr(packed.c_str()));
    }
    BinClose();
    if (!copied) return kFailed;
    CompressedBlock* files = DecompressFile(packed.c_str());
    std::remove(packed.c_str());
    bool ok = files->count == 0 && files->uncompressedCount > 0;
    if (ok) {
        FILE* out = std::fopen(plain.c_str(), "wb");
        ok = out && std::fwrite(files->data, 1, size_t(files->uncompressedCount), out) ==
                        size_t(files->uncompressedCount);
        if (out && std::fclose(out) != 0) ok = false;
    }
    FreeCompressedBlock(files);
    int unpacked = kFailed;
    if (ok && BinOpen(plain.c_str(), "rb")) {
        int replaceAll = 1;
        unpacked = LoadExternalFiles(argv[2], &replaceAll);
        BinClose();
    }
    std::remove(plain.c_str());
    return unpacked;
}
