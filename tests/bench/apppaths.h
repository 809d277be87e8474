// What the benchmarks that start the program's kernel share: their App Paths entry (ZR_BASE and
// ZR_HOME), where the program finds its folders, and the answer to a report, which would stop
// the benchmark at a dialog: printed and answered with its first button.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

inline void WriteBenchAppPaths(const char* key, const std::string& base, const std::string& home)
{
    HKEY handle = nullptr;
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key);
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        return;
    for (auto [name, value] : {std::pair {"ZR_BASE", &base}, std::pair {"ZR_HOME", &home}})
        RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                       static_cast<DWORD>(value->size() + 1));
    RegCloseKey(handle);
}

inline const char* PrintBenchReport(const char*, const char*, const char* text, int32_t, int32_t,
                                    const char* label1, const char*, const char*)
{
    std::fprintf(stderr, "report: %s\n", text ? text : "");
    return label1;
}

inline const char* AnswerBenchNotice(const char*, const char*, int32_t, int32_t, const char* label1,
                                     const char*, const char*)
{
    return label1;
}
