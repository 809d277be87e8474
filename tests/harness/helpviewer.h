// The system's viewer of compiled help documents, shown inside the program or started as a
// process of its own: its window found, closed as a user would, and every viewer process that
// came during a test ended with the test.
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
    HelpViewers() : before_(Running()), beforeWindows_(Windows()) { }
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

    // The viewers' main windows now shown, in any process.
    static std::set<HWND> Windows()
    {
        std::set<HWND> windows;
        EnumWindows(
            [](HWND w, LPARAM lp) CALLBACK -> BOOL {
                if (IsWindowVisible(w) && ClassName(w) == "HH Parent")
                    reinterpret_cast<std::set<HWND>*>(lp)->insert(w);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        return windows;
    }

    // The visible main window of a viewer shown since this object was made, or null after
    // the timeout.
    HWND WaitForWindow(DWORD timeoutMs = 30000) const
    {
        for (DWORD waited = 0;; waited += 100) {
            if (HWND w = NewWindow()) return w;
            if (waited >= timeoutMs) return nullptr;
            Sleep(100);
        }
    }

    // The viewer windows shown since this object was made, in any process.
    std::set<HWND> NewWindows() const
    {
        std::set<HWND> now = Windows();
        for (HWND w : beforeWindows_) now.erase(w);
        return now;
    }

    // No viewer process started and no viewer window shown since this object was made is left.
    bool NoneLeft() const { return New().empty() && NewWindows().empty(); }

    // The viewer processes started since this object was made.
    std::set<DWORD> New() const
    {
        std::set<DWORD> now = Running();
        for (DWORD pid : before_) now.erase(pid);
        return now;
    }

    // Closes the viewer's window as a user would; true when the window went, and a viewer
    // process of its own then ended.
    static bool Close(HWND window, DWORD timeoutMs = 15000)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        const bool own = Running().count(pid) != 0;
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (!process) return false;
        PostMessageA(window, WM_CLOSE, 0, 0);
        bool gone = false;
        if (own) {
            gone = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
        } else {
            for (DWORD waited = 0; !(gone = !IsWindow(window)) && waited < timeoutMs; waited += 50)
                Sleep(50);
        }
        CloseHandle(process);
        return gone;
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
        const std::set<HWND> windows = NewWindows();
        return windows.empty() ? nullptr : *windows.begin();
    }

    std::set<DWORD> before_;
    std::set<HWND> beforeWindows_;
};

}  // namespace harness
