// Linux programs run from a test under Wine: a file's Unix path, and a shell command whose output
// and exit status land in a file once the command has ended.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/mainwin.h"
#include "tests/harness/inproc.h"

namespace unixrun {

// The Unix path of a file of this process's Wine (the Linux tools read it there).
inline std::string UnixPath(const std::filesystem::path& windowsPath)
{
    typedef char*(CDECL * ToUnix)(LPCWSTR);
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    const std::filesystem::path absolute = std::filesystem::absolute(windowsPath);
    if (!toUnix) return absolute.string();
    char* unix = toUnix(absolute.wstring().c_str());
    std::string result = unix ? unix : "";
    if (unix) HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// The shell command (Wine's start /unix) run, its output and "status N" written under another
// name first and moved to the file when complete; the file's text, or "". Paths without
// spaces.
inline std::string Run(const std::string& command, const std::filesystem::path& out,
                       DWORD timeoutMs = 60000)
{
    std::filesystem::remove(out);
    const std::string o = UnixPath(out);
    std::string line = "start.exe /wait /unix /bin/sh -c \"(" + command + ") > " + o +
                       ".part 2>&1; echo status $? >> " + o + ".part; mv " + o + ".part " + o +
                       "\"";
    STARTUPINFOA si {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return "";
    WaitForSingleObject(pi.hProcess, timeoutMs);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    mainwin::WaitUntil([&] { return std::filesystem::exists(out); }, timeoutMs);
    return harness::ReadTextFile(out.string());
}

// The Unix folder the tests' print queue writes each job into as a PDF (./test starts the queue
// and names it in ZR_PRINTED), or "" without a queue.
inline std::string PrintedFolder()
{
    const char* folder = std::getenv("ZR_PRINTED");
    return folder ? folder : "";
}

}  // namespace unixrun
