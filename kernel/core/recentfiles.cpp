// Recent files.
#include "kernel/core/recentfiles.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/recentdocs.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/common/pref.h"

ZR_SOURCE_NAME("kernel/core/recentfiles");

namespace {

constexpr int kInitialMax = 4;
constexpr char kPkg[] = "ZR";
constexpr char kMaxName[] = "MaxRecentFiles";

struct RecentFiles {
    int maximum = kInitialMax;
    bool loaded = false;
    int index = -1;  // of the iteration; -1 when none is under way
    std::vector<std::string> list;
};

RecentFiles gRecent;
AutoSavingQueryFn gAutoSaving = nullptr;
RecentDocsSinkFn gDocsSink = nullptr;

int Clamp(int count) { return std::clamp(count, 0, kMaxRecentFilesLimit); }

bool SameFile(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return tolower(static_cast<unsigned char>(x)) ==
                      tolower(static_cast<unsigned char>(y));
           });
}

void PrefName(char (&name)[32], int number) { mSafeSPrintf(name, "RecentFile%d", number); }

void StoreList()
{
    char name[32];
    int number = 1;
    for (const std::string& path : gRecent.list) {
        PrefName(name, number++);
        PutPrefSTR(kPkg, name, path.c_str());
    }
    for (; number <= kMaxRecentFilesLimit; ++number) {
        PrefName(name, number);
        RemovePref(kPkg, name);
    }
    SavePrefs();
}

}  // namespace

void SetRecentFilesAutoSavingQuery(AutoSavingQueryFn query) { gAutoSaving = query; }

void SetRecentDocsSink(RecentDocsSinkFn sink) { gDocsSink = sink; }

void LoadRecentFiles()
{
    if (gRecent.loaded) return;
    gRecent.loaded = true;
    // Only 0 to 12 are ever stored; a damaged or hand-edited value is taken within them.
    if (HasPref(kPkg, kMaxName)) gRecent.maximum = Clamp(GetPrefINT(kPkg, kMaxName));
    char name[32];
    for (int n = gRecent.maximum; n >= 1; --n) {
        PrefName(name, n);
        const char* path = GetPrefSTR(kPkg, name);
        if (*path) AddRecentFile(CStr(path), 0);
    }
}

int AddRecentFile(const CStr& path, int store)
{
    LoadRecentFiles();
    if (gAutoSaving && gAutoSaving()) return GetRecentFileCount();
    if (gRecent.maximum == 0) return 0;
    char buffer[260];
    mSafeStrCpy(buffer, static_cast<const char*>(path));
    std::string absolute = MakeAbsolutePath(buffer);
    auto& list = gRecent.list;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::string& e) { return SameFile(e, absolute); }),
               list.end());
    list.insert(list.begin(), absolute);
    // A lowered maximum takes effect with the next file, not one entry per file.
    while (static_cast<int>(list.size()) > gRecent.maximum) list.pop_back();
    if (store) {
        StoreList();
        (gDocsSink ? gDocsSink : ZrAddToRecentDocs)(absolute.c_str());
    }
    return static_cast<int>(list.size());
}

// The first use of the list, whichever it is, reads it from the preferences: the File menu of a
// new run asks for the count and the entries before anything is opened or saved.
int GetRecentFileCount()
{
    LoadRecentFiles();
    return static_cast<int>(gRecent.list.size());
}

int SetMaxRecentFiles(int count)
{
    LoadRecentFiles();
    gRecent.maximum = Clamp(count);
    PutPrefINT(kPkg, kMaxName, gRecent.maximum);
    SavePrefs();
    return gRecent.maximum;
}

int GetMaxRecentFiles()
{
    LoadRecentFiles();
    return gRecent.maximum;
}

const char* GetFirstRecentFile()
{
    LoadRecentFiles();
    if (gRecent.list.empty()) {
        gRecent.index = -1;
        return nullptr;
    }
    gRecent.index = 0;
    return gRecent.list[0].c_str();
}

const char* GetNextRecentFile()
{
    if (gRecent.index < 0) {
        ZR_ERROR("ERROR", "GetNextRecentFile bounds error");
        return GetFirstRecentFile();
    }
    if (++gRecent.index >= static_cast<int>(gRecent.list.size())) {
        gRecent.index = -1;
        return nullptr;
    }
    return gRecent.list[gRecent.index].c_str();
}

void FreeRecentFiles() { gRecent = RecentFiles {}; }
