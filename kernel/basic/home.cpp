// Home, base and data folders, computed once per run from the App Paths variables.
#include "kernel/basic/home.h"

#include <cstring>
#include <optional>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

ZR_SOURCE_NAME("kernel/common/home");

namespace {

const char kHomeSource[] = "kernel/common/home/zr";

struct HomeDirs {
    std::optional<std::string> base, home, dataHome, userHome, userData, commonData, lwHome, path;
};

HomeDirs gDirs;
int (*gTerminalServerTest)() = ZrIsTerminalServer;

std::string PathVar(const char* name)
{
    const char* value = ZrGetEnv(name);
    return value ? value : "";
}

std::string ProcessEnv(const char* name)
{
    char value[kPathBufSize];
    ZrGetProcessEnv(name, value, sizeof value);
    return value;
}

// A folder formed in a 260-byte buffer: a longer one is cut and reported.
std::string Form(const char* format, const std::string& text)
{
    char path[kPathBufSize];
    mSafeSPrintfSizedAt(kHomeSource, __LINE__, path, sizeof path, format, text.c_str());
    return path;
}

template <class Compute> const char* Cached(std::optional<std::string>& slot, Compute compute)
{
    if (!slot) slot = compute();
    return slot->c_str();
}

bool IsTerminalServer() { return gTerminalServerTest && gTerminalServerTest(); }

// A Terminal Server user without any home of their own keeps the data of an ordinary system.
bool HasTerminalServerHome() { return IsTerminalServer() && GetUserHomeDir()[0] != '\0'; }

// Where an installation without its path variables keeps everything: beside the program, never
// at the root of the current drive; the current folder only when even the program's folder is
// unknown.
std::string ProgramFolder()
{
    std::string folder = ZrGetProgramDir();
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace

const char* GetHomeDir()
{
    return Cached(gDirs.home, [] {
        std::string home = PathVar("ZR_HOME");
        return home.empty() ? ProgramFolder() : home;
    });
}

const char* GetBaseDir()
{
    return Cached(gDirs.base, [] {
        std::string base = PathVar("ZR_BASE");
        return base.empty() ? ProgramFolder() : base;
    });
}

const char* GetDataHomeDir()
{
    return Cached(gDirs.dataHome, [] {
        std::string dataHome = PathVar("ZR_DATHOME");
        return dataHome.empty() ? Form("%s/zrdat", GetBaseDir()) : dataHome;
    });
}

const char* GetUserHomeDir()
{
    return Cached(gDirs.userHome, []() -> std::string {
        if (!IsTerminalServer()) return "";
        std::string homeDrive = ProcessEnv("ZR_HOMEDRIVE");
        std::string homeShare = ProcessEnv("HOMESHARE");
        std::string appData = ProcessEnv("APPDATA");
        std::string drive = ProcessEnv("HOMEDRIVE");
        if (!homeDrive.empty()) return homeDrive;
        if (!homeShare.empty() && !drive.empty()) return Form("%s/OstravendTS", drive);
        if (!appData.empty()) return Form("%s/OstravendTS", appData);
        return "";
    });
}

const char* GetUserDataDir()
{
    return Cached(gDirs.userData, [] {
        if (HasTerminalServerHome()) return Form("%s\\zrdat", GetUserHomeDir());
        char name[kPathBufSize];
        mSafeStrCpyAt(kHomeSource, __LINE__, name, sizeof name, ZrGetUserName());
        for (char* c = name; *c; c++)
            if (strchr("/\\:*?\"<>|", *c)) *c = '_';
        char path[kPathBufSize];
        mSafeSPrintfSizedAt(kHomeSource, __LINE__, path, sizeof path, "%s/zrdat/%s", GetBaseDir(),
                            name);
        return std::string(path);
    });
}

const char* GetCommonDataDir()
{
    return Cached(gDirs.commonData, [] {
        return HasTerminalServerHome() ? Form("%s\\zrdat", GetUserHomeDir())
                                       : Form("%s/zrdat", GetBaseDir());
    });
}

const char* GetLwHomeDir()
{
    return Cached(gDirs.lwHome, [] { return PathVar("ZR_LWHOME"); });
}

int HasLwHomeDir() { return IsDirectory(GetLwHomeDir()); }

const char* GetPathVar()
{
    return Cached(gDirs.path, [] { return PathVar("Path"); });
}

void FreeHomeDirs() { gDirs = HomeDirs(); }

void RegisterHomeDirs()
{
    SetBaseDirFunction(GetBaseDir);
    ZrSetUserDataDirFunction(GetUserDataDir);
}

void SetTerminalServerTest(int (*test)())
{
    gTerminalServerTest = test ? test : ZrIsTerminalServer;
}
