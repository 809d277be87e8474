// The diagnostics tests run under a program name of their own ("zrdiagtest.exe"): each test
// writes that program's App Paths entry (ZR_HOME in its temporary folder, "Path" when asked),
// loads the shipped diagnostics texts from a copy, and removes everything afterwards. The
// tests' mail program (tests/sysdep/os/mail) can be made the system's Simple MAPI client for
// a test, so no mail leaves the machine.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "tests/support/app_paths.h"

namespace diag_test {

inline const char kProgram[] = "C:\\zrtest\\zrdiagtest.exe";
inline const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrdiagtest.exe";
inline const char kOwnKey[] = "Software\\Ostravend\\zrdiagtest";
inline const char kMessaging[] = "Software\\Microsoft\\Windows Messaging Subsystem";
inline const char kClients[] = "Software\\Clients\\Mail";
inline const char kClient[] = "Software\\Clients\\Mail\\DravikTestMail";

inline std::optional<std::string> ReadValue(const char* key, const char* name)
{
    char value[1024];
    DWORD bytes = sizeof value - 1, type = 0;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, &type, value, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::string(value);
}

inline void WriteValue(const char* key, const char* name, const std::optional<std::string>& value)
{
    HKEY k = nullptr;
    if (!value) {
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
            RegDeleteValueA(k, name);
            RegCloseKey(k);
        }
        return;
    }
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                   DWORD(value->size() + 1));
    RegCloseKey(k);
}

inline std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A text file's CR LF line ends as LF.
inline std::string Lf(const std::string& file)
{
    std::string text;
    for (size_t i = 0; i < file.size(); ++i)
        if (!(file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')) text += file[i];
    return text;
}

// The App Paths entry, the shipped texts and, on request, the tests' mail program.
class DiagEnv {
public:
    explicit DiagEnv(const std::filesystem::path& folder) : folder_(folder) { }

    ::testing::AssertionResult Start(bool withInstallPath)
    {
        std::filesystem::create_directories(folder_ / "home" / "res" / "draw");
        for (const char* name : {"common.res", "diag.res"})
            std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) / "res/draw" / name,
                                       folder_ / "home/res/draw" / name,
                                       std::filesystem::copy_options::overwrite_existing);
        std::map<std::string, std::string> values {{"ZR_HOME", (folder_ / "home").string()},
                                                   {"ZR_BASE", folder_.string()}};
        if (withInstallPath) values["Path"] = folder_.string();
        auto written = WriteAppPaths(kAppPaths, values);
        if (!written) return written;
        FreeHomeDirs();
        ZrFreeEnv();
        ZrSplitCommandLineText(kProgram);
        RegisterHomeDirs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        std::string home = (folder_ / "home").string();
        for (const char* name : {"/res/draw/common.res", "/res/draw/diag.res"})
            if (LoadResFileIn(home.c_str(), name, static_cast<int32_t>(0x80000000u)) != 1)
                return ::testing::AssertionFailure() << name << " does not load";
        return ::testing::AssertionSuccess();
    }

    // The tests' mail program as the system's mail client; it records into the file.
    void UseTestMail(const std::string& record)
    {
        oldMapi_ = ReadValue(kMessaging, "MAPI");
        oldClient_ = ReadValue(kClients, nullptr);
        mailSet_ = true;
        WriteValue(kMessaging, "MAPI", "1");
        WriteValue(kClients, nullptr, "DravikTestMail");
        std::string dll = ZR_TEST_MAIL_DLL;
        WriteValue(kClient, "DLLPath", !dll.empty() && dll[0] == '/' ? "Z:" + dll : dll);
        SetEnvironmentVariableA("DRAVIK_TESTMAIL_RECORD", record.c_str());
    }

    // As a computer whose registry does not mark Simple MAPI as installed.
    void NoMail()
    {
        if (!mailSet_) {
            oldMapi_ = ReadValue(kMessaging, "MAPI");
            oldClient_ = ReadValue(kClients, nullptr);
            mailSet_ = true;
        }
        WriteValue(kMessaging, "MAPI", "0");
    }

    ~DiagEnv()
    {
        if (mailSet_) {
            SetEnvironmentVariableA("DRAVIK_TESTMAIL_RECORD", nullptr);
            SetEnvironmentVariableA("DRAVIK_TESTMAIL_ANSWER", nullptr);
            RegDeleteTreeA(HKEY_LOCAL_MACHINE, kClient);
            WriteValue(kClients, nullptr, oldClient_);
            WriteValue(kMessaging, "MAPI", oldMapi_);
        }
        FreeRsTables();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kOwnKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, kOwnKey);
        ZrFreeEnv();
        ZrSplitCommandLine();
        RegisterHomeDirs();
    }

private:
    std::filesystem::path folder_;
    std::optional<std::string> oldMapi_, oldClient_;
    bool mailSet_ = false;
};

}  // namespace diag_test
