// The system's viewer of compiled help documents, which the program starts as a process of its
// own: its window found, closed as a user would, and every viewer that came during a test ended
// with the test.
#pragma once

#include <tlhelp32.h>
#include <windows.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/harness/harness.h"

namespace harness {

class HelpViewers {
public:
    HelpViewers() : before_(Running()) { }
    ~HelpViewers() { EndNew(); }
    HelpViewers(const HelpViewers&) = delete;
    HelpViewers& operator=(const HelpViewers&) = delete;

    // The pids of the viewer processes now running.
    static std::set<DWORD> Running()
    {
        std::set<DWORD> pids;
        HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snap == INVALID_HANDLE_VALUE) return pids;
        PROCESSENTRY32 entry {};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snap, &entry); more; more = Process32Next(snap, &entry))
            if (_stricmp(entry.szExeFile, "hh.exe") == 0) pids.insert(entry.th32ProcessID);
        CloseHandle(snap);
        return pids;
    }

    // The visible main window of a viewer started since this object was made, or null after
    // the timeout.
    HWND WaitForWindow(DWORD timeoutMs = 30000) const
    {
        for (DWORD waited = 0;; waited += 100) {
            if (HWND w = NewWindow()) return w;
            if (waited >= timeoutMs) return nullptr;
            Sleep(100);
        }
    }

    // The viewers started since this object was made.
    std::set<DWORD> New() const
    {
        std::set<DWORD> now = Running();
        for (DWORD pid : before_) now.erase(pid);
        return now;
    }

    // Closes the viewer's window as a user would; true when its process then ended.
    static bool Close(HWND window, DWORD timeoutMs = 15000)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (!process) return false;
        PostMessageA(window, WM_CLOSE, 0, 0);
        const bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
        CloseHandle(process);
        return ended;
    }

    // Ends the viewers started since this object was made.
    void EndNew() const
    {
        for (DWORD pid : New())
            if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
                TerminateProcess(p, 1);
                WaitForSingleObject(p, 5000);
                CloseHandle(p);
            }
    }

private:
    HWND NewWindow() const
    {
        struct Search {
            std::set<DWORD> pids;
            HWND found = nullptr;
        } search {New(), nullptr};
        if (search.pids.empty()) return nullptr;
        EnumWindows(
            [](HWND w, LPARAM lp) CALLBACK -> BOOL {
                auto* s = reinterpret_cast<Search*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (!s->pids.count(pid) || !IsWindowVisible(w) || ClassName(w) != "HH Parent")
                    return TRUE;
                s->found = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    std::set<DWORD> before_;
};

}  // namespace harness
