// The steps declared in tests/e2e/unixrun.h, compiled once for all scenarios.
#include "tests/e2e/unixrun.h"

namespace unixrun {

std::string UnixPath(const std::filesystem::path& windowsPath)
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

std::string Run(const std::string& command, const std::filesystem::path& out, DWORD timeoutMs)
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

}  // namespace unixrun
