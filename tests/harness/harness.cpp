#include "tests/harness/harness.h"

#include <cstdio>
#include <set>

namespace harness {

std::string ToWinPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return path;
    std::string w = "Z:" + path;
    for (char& c : w)
        if (c == '/')
            c = '\\';
    return w;
}

Process Launch(const std::string& exe, const std::vector<std::string>& args,
               const std::string& workDir)
{
    std::string winExe = ToWinPath(exe);
    std::string cmd = "\"" + winExe + "\"";
    for (const auto& a : args)
        cmd += " \"" + a + "\"";
    std::string dir = workDir.empty() ? winExe.substr(0, winExe.find_last_of('\\')) : ToWinPath(workDir);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi = {};
    Process p;
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
        return p;
    CloseHandle(pi.hThread);
    p.handle = pi.hProcess;
    p.pid = pi.dwProcessId;
    return p;
}

namespace {
struct FindArgs {
    DWORD pid;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindProc(HWND hwnd, LPARAM lp)
{
    auto* a = reinterpret_cast<FindArgs*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != a->pid || !IsWindowVisible(hwnd) || ClassName(hwnd) != a->className)
        return TRUE;
    a->found = hwnd;
    return FALSE;
}
}  // namespace

HWND WaitForWindow(const Process& p, const char* className, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        FindArgs a = {p.pid, className, nullptr};
        EnumWindows(FindProc, reinterpret_cast<LPARAM>(&a));
        if (a.found)
            return a.found;
        if (WaitForSingleObject(p.handle, 50) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

DWORD WaitForExit(const Process& p, DWORD timeoutMs)
{
    if (WaitForSingleObject(p.handle, timeoutMs) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(p.handle, &code);
    return code;
}

DWORD CloseAndWait(const Process& p, HWND window, DWORD timeoutMs)
{
    PostMessageA(window, WM_CLOSE, 0, 0);
    return WaitForExit(p, timeoutMs);
}

void Kill(Process& p)
{
    if (!p.handle)
        return;
    if (WaitForSingleObject(p.handle, 0) != WAIT_OBJECT_0)
        TerminateProcess(p.handle, 99);
    CloseHandle(p.handle);
    p.handle = nullptr;
}

size_t Capture::DistinctColours() const
{
    std::set<unsigned> s(pixels.begin(), pixels.end());
    return s.size();
}

Capture CaptureWindow(HWND window)
{
    Capture c;
    RECT r;
    if (!GetWindowRect(window, &r))
        return c;
    c.width = r.right - r.left;
    c.height = r.bottom - r.top;
    if (c.width <= 0 || c.height <= 0)
        return c;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c.width;
    bi.bmiHeader.biHeight = -c.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, c.width, c.height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const auto* px = static_cast<const unsigned*>(bits);
    c.pixels.assign(px, px + static_cast<size_t>(c.width) * c.height);
    for (auto& v : c.pixels)
        v &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return c;
}

bool SaveBmp(const Capture& c, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    int rowBytes = (c.width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + rowBytes * c.height;
    ih.biSize = sizeof ih;
    ih.biWidth = c.width;
    ih.biHeight = c.height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    bool ok = std::fwrite(&fh, sizeof fh, 1, f) == 1 && std::fwrite(&ih, sizeof ih, 1, f) == 1;
    std::vector<unsigned char> row(rowBytes);
    for (int y = c.height - 1; ok && y >= 0; --y) {
        for (int x = 0; x < c.width; ++x) {
            unsigned v = c.pixels[static_cast<size_t>(y) * c.width + x];
            row[x * 3] = v & 0xFF;
            row[x * 3 + 1] = (v >> 8) & 0xFF;
            row[x * 3 + 2] = (v >> 16) & 0xFF;
        }
        ok = std::fwrite(row.data(), 1, rowBytes, f) == static_cast<size_t>(rowBytes);
    }
    return std::fclose(f) == 0 && ok;
}

std::string WindowText(HWND window)
{
    char buf[512] = "";
    GetWindowTextA(window, buf, sizeof buf);
    return buf;
}

std::string ClassName(HWND window)
{
    char buf[256] = "";
    GetClassNameA(window, buf, sizeof buf);
    return buf;
}

}  // namespace harness
