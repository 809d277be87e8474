// End-to-end test harness: drives a real program under Wine the way a user would.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace harness {

// "/work/x/zr.exe" -> "Z:\work\x\zr.exe"; Windows paths pass unchanged.
std::string ToWinPath(const std::string& path);

struct Process {
    HANDLE handle = nullptr;
    DWORD pid = 0;
};

// Starts the program with the given arguments (each quoted) in its own folder.
Process Launch(const std::string& exe, const std::vector<std::string>& args = {},
               const std::string& workDir = "");

// The first visible top-level window of the process with this class, or null after the timeout.
HWND WaitForWindow(const Process& p, const char* className, DWORD timeoutMs = 30000);

// Waits for the process to end; returns its exit code, or STILL_ACTIVE after the timeout.
DWORD WaitForExit(const Process& p, DWORD timeoutMs = 30000);

// Closes the window as a user would (WM_CLOSE) and waits for the process to end.
DWORD CloseAndWait(const Process& p, HWND window, DWORD timeoutMs = 30000);

void Kill(Process& p);

struct Capture {
    int width = 0, height = 0;
    std::vector<unsigned> pixels;  // 0x00RRGGBB, rows top to bottom
    size_t DistinctColours() const;
};

// What the screen shows of the window (its whole rectangle).
Capture CaptureWindow(HWND window);

// Writes a 24-bit BMP file.
bool SaveBmp(const Capture& c, const std::string& path);

std::string WindowText(HWND window);
std::string ClassName(HWND window);

}  // namespace harness
