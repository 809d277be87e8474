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
    // A loaded machine's Wine may refuse a start now and then: tried again before it counts.
    DWORD error = 0;
    for (int attempt = 0; attempt < 3; attempt++) {
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                           &pi))
            break;
        error = GetLastError();
        pi.hProcess = nullptr;
        Sleep(500);
    }
    if (!pi.hProcess) return "start.exe could not be started (error " + std::to_string(error) + ")";
    WaitForSingleObject(pi.hProcess, timeoutMs);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The file is moved into place whole, with its status line last; a read that meets it just
    // moved may still come back empty.
    std::string text;
    mainwin::WaitUntil(
        [&] {
            if (!std::filesystem::exists(out)) return false;
            text = harness::ReadTextFile(out.string());
            return text.find("status ") != std::string::npos;
        },
        timeoutMs);
    return text;
}

}  // namespace unixrun
