// A test program's App Paths entry, where the program finds its path variables (ZR_HOME,
// ZR_BASE...): rewritten with exactly the given values.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

inline ::testing::AssertionResult WriteAppPaths(const char* key,
                                                const std::map<std::string, std::string>& values)
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key);
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        return ::testing::AssertionFailure() << "cannot create " << key;
    for (const auto& [name, value] : values)
        RegSetValueExA(handle, name.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return ::testing::AssertionSuccess();
}
