// Start-up of the toolkit route.
#include "std/common/acad/route.h"

#include <cstdio>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/quit.h"
#include "kernel/core/ui/exportcmd.h"
#include "libs/dwg/toolkit.h"

ZR_SOURCE_NAME("std/common/acad/route");

namespace {

// The codec's files go through the program's file layer, as every other file of the program:
// path variables and the base folder's "~\" expanded, names made absolute, a saved drawing put
// in its target's place in one step.
FILE* Stream(void* stream) { return static_cast<FILE*>(stream); }

void* OpenForReading(const char* path)
{
    FILE* f = FOpenStd(path, "rb");
    if (f) setvbuf(f, nullptr, _IOFBF, 8192);
    return f;
}

int32_t StreamLength(void* stream)
{
    FILE* f = Stream(stream);
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return end < 0 || end > INT32_MAX ? -1 : int32_t(end);
}

int32_t ReadStream(void* buffer, int32_t itemSize, int32_t itemCount, void* stream)
{
    if (itemSize <= 0 || itemCount <= 0) return 0;
    return int32_t(std::fread(buffer, size_t(itemSize), size_t(itemCount), Stream(stream)));
}

int32_t CloseStream(void* stream) { return FClose(Stream(stream)); }

void* OpenForWriting(const char* path, const char* mode)
{
    FILE* f = FOpenStd(path, mode);
    if (f) setvbuf(f, nullptr, _IOFBF, 8192);
    return f;
}

int32_t WriteStream(const void* data, int32_t itemSize, int32_t itemCount, void* stream)
{
    if (itemSize <= 0 || itemCount <= 0) return 0;
    return int32_t(std::fwrite(data, size_t(itemSize), size_t(itemCount), Stream(stream)));
}

int32_t ReplaceByFile(const char* from, const char* to)
{
    char source[kPathBufSize], target[kPathBufSize];
    mSafeStrCpy(source, ExpandFullPath(from));
    mSafeStrCpy(target, ExpandFullPath(to));
    return RenameFile(source, target) ? 0 : -1;
}

int32_t RemoveByPath(const char* path) { return RemoveFile(ExpandFullPath(path)) ? 0 : -1; }

const dwg::InputRoutines kInput {&OpenForReading, &StreamLength, &ReadStream, &CloseStream};
const dwg::OutputRoutines kOutput {&OpenForWriting, &WriteStream, &CloseStream, &ReplaceByFile,
                                   &RemoveByPath};

}  // namespace

int16_t ACad3CriticalError(int32_t code)
{
    static const char* const kNames[] = {"AD_CRITERR_FILEREADERROR", "AD_CRITERR_MALLOCERROR",
                                         "AD_CRITERR_DISKFULL",      "AD_CRITERR_WRITEABORT",
                                         "AD_CRITERR_BUFFEROVERRUN", "AD_CRITERR_BADDATA"};
    if (code >= 1 && code <= 6 && IsDeveloperMode()) zprintf("%s\n", kNames[code - 1]);
    switch (code) {
    case 2:
        ZR_ERROR("ERROR", "%s", GetRs("StdCommon", "ACad3MallocFailed"));
        return 0;
    case 3:
        return 2;
    case 5:
        ZR_ERROR("ERROR", "%s", GetRs("StdCommon", "ACad3BufferOverrun"));
        return 0;
    default:
        return 0;
    }
}

int32_t InitACad3Route()
{
    dwg::SetCriticalErrorHandler(&ACad3CriticalError);
    dwg::SetupInput(&kInput);
    dwg::SetupOutput(&kOutput);
    static bool registered = false;
    if (!registered) {
        registered = true;
        PutQuitCallback(&CloseACad3Toolkit);
    }
    // The registry may choose the route after the start: the first import asks again.
    if (dwg::IsCodecReady() || IsNewDwgRoute()) return 1;
    char path[260];
    std::snprintf(path, sizeof path, "%s\\bin\\win32\\adinit.dat", GetHomeDir());
    if (dwg::InitCodec(path)) return 1;
    ZR_ERROR("ERROR", "adinit.dat not found in bin\\win32\\ %d %s", dwg::LastError(),
             dwg::LastErrorText());
    return 0;
}

void CloseACad3Toolkit() { dwg::CloseCodec(); }
