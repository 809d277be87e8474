/*
 * Drives a program under test from outside, as a separate process with windows of its own. A
 * Sandbox gives the program a folder, a name and registry keys; Launch starts an executable, and
 * the waiting functions poll for its windows, texts and end. Input goes in as posted messages or
 * real mouse events, and results come back as texts, files and screen captures. Two process-wide
 * counters, raised while a StartDialogsKept or AboutDue lives, steer Launch and the Sandbox
 * constructor, so such an object must exist before the call it is to affect. A started Process
 * holds its handle until Kill, even after the program has ended.
 */
#include "tests/harness/harness.h"

#include "tests/harness/inproc.h"
#include "tests/support/file_tree.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <zlib.h>

namespace harness {

std::string ToWinPath(const std::string& path)
{
    // Only a leading slash marks a Unix path; Wine by default shows the Unix root as drive Z:, so
    // "/tmp/a.txt" becomes "Z:\tmp\a.txt". Other paths come back unchanged, forward slashes
    // included.
    if (path.empty() || path[0] != '/') return path;
    std::string w = "Z:" + path;
    for (char& c : w)
        if (c == '/') c = '\\';
    return w;
}

namespace {
// Counts of living objects rather than flags: when two overlap, the end of one leaves the other's
// effect in place.
std::atomic<int> gStartDialogsKept;
std::atomic<int> gAboutDue;

bool HasButton(HWND window, const char* a, const char* b)
{
    // Hidden buttons count too, since DescendantWithText does not ask for visibility.
    return DescendantWithText(window, "Button", a) || DescendantWithText(window, "Button", b);
}

// Until the process ends, or for the length of any start, its flag dialog closed once it shows.
void CloseStartFlagDialog(HANDLE process, DWORD pid)
{
    // Runs on a detached thread and owns the handle it was given, a duplicate, so Kill may close
    // the caller's handle while this still waits.
    const ULONGLONG until = GetTickCount64() + 180000;
    // The wait on the process doubles as the pause between looks. A failed wait also ends the
    // loop, because only WAIT_TIMEOUT continues it.
    while (GetTickCount64() < until && WaitForSingleObject(process, 50) == WAIT_TIMEOUT) {
        HWND flags = StartFlagDialog(pid);
        if (!flags) continue;
        PostMessageA(flags, WM_CLOSE, 0, 0);
        const ULONGLONG closing = GetTickCount64() + 10000;
        while (IsWindow(flags) && IsWindowVisible(flags) && GetTickCount64() < closing) Sleep(25);
        // One flag dialog is closed per start; a later one stays for the test to handle.
        break;
    }
    CloseHandle(process);
}
}  // namespace

StartDialogsKept::StartDialogsKept() { ++gStartDialogsKept; }
StartDialogsKept::~StartDialogsKept() { --gStartDialogsKept; }
AboutDue::AboutDue() { ++gAboutDue; }
AboutDue::~AboutDue() { --gAboutDue; }

HWND StartFlagDialog(DWORD pid)
{
    // Found by class and title at once: the watcher asks often, and each question is a round
    // trip to the window server that the program under test shares.
    // Each edition titles it with its own name.
    for (const char* title : {"Dravik Design", "Dravik System"})
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", title); w;
             w = FindWindowExA(nullptr, w, "zr-popup", title)) {
            // Programs of tests running side by side share class and title, so the process id
            // decides whose dialog this is.
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w) && HasButton(w, "Continue", "Weiter") &&
                HasButton(w, "End", "Beenden"))
                return w;
        }
    return nullptr;
}

Process Launch(const std::string& exe, const std::vector<std::string>& args,
               const std::string& workDir)
{
    std::string winExe = ToWinPath(exe);
    // The quotes keep blanks inside one argument. Nothing within is escaped, so an argument must
    // hold no quote and must not end in a backslash.
    std::string cmd = "\"" + winExe + "\"";
    for (const auto& a : args) cmd += " \"" + a + "\"";
    // Without a work folder the program starts in its own: "C:\t\a.exe" runs in "C:\t".
    std::string dir =
        workDir.empty() ? winExe.substr(0, winExe.find_last_of('\\')) : ToWinPath(workDir);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    // Without this flag the show state in the next field is ignored.
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi = {};
    Process p;
    // Attempts 0 to 20 with 250 ms between them: a program that stays busy is given up after 21
    // tries and about 5 seconds.
    for (int attempt = 0;; ++attempt) {
        // With no application name given, the quoted first part of the command line names the
        // program. The parameter asks for a writable buffer, hence data() and not c_str().
        if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(),
                           &si, &pi))
            break;
        p.error = GetLastError();
        // Wine answers ERROR_INTERNAL_ERROR now and then when the machine is loaded: the next
        // attempt starts the program.
        bool busy = p.error == ERROR_SHARING_VIOLATION || p.error == ERROR_ACCESS_DENIED ||
                    p.error == ERROR_LOCK_VIOLATION || p.error == ERROR_INTERNAL_ERROR;
        if (!busy || attempt >= 20) {
            std::fprintf(stderr, "harness: cannot start %s (error %lu)\n", cmd.c_str(),
                         static_cast<unsigned long>(p.error));
            return p;
        }
        Sleep(250);
    }
    // Clears what an earlier failed attempt left, so that a nonzero error means the start failed.
    p.error = 0;
    CloseHandle(pi.hThread);
    p.handle = pi.hProcess;
    p.pid = pi.dwProcessId;
    // The counter is read once, here: a StartDialogsKept made after the launch does not stop the
    // watcher. SYNCHRONIZE is enough for the duplicate, as the watcher only waits on it.
    HANDLE watched = nullptr;
    if (gStartDialogsKept == 0 &&
        DuplicateHandle(GetCurrentProcess(), pi.hProcess, GetCurrentProcess(), &watched,
                        SYNCHRONIZE, FALSE, 0))
        std::thread(CloseStartFlagDialog, watched, p.pid).detach();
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
    // The class name is compared by content and with case, unlike in Descendants. TRUE goes on to
    // the next window, and FALSE below stops at the first match.
    if (pid != a->pid || !IsWindowVisible(hwnd) || ClassName(hwnd) != a->className) return TRUE;
    a->found = hwnd;
    return FALSE;
}
}  // namespace

HWND WaitForWindow(const Process& p, const char* className, DWORD timeoutMs)
{
    // Looks at least once, so that a timeout of 0 asks whether the window is there now.
    DWORD start = GetTickCount();
    for (;;) {
        FindArgs a = {p.pid, className, nullptr};
        EnumWindows(FindProc, reinterpret_cast<LPARAM>(&a));
        if (a.found) return a.found;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        if (GetTickCount() - start >= timeoutMs) return nullptr;
        // Pauses up to 50 ms between looks and gives up early once the program has ended, since no
        // window can come any more.
        if (WaitForSingleObject(p.handle, 50) == WAIT_OBJECT_0) return nullptr;
    }
}

DWORD WaitForExit(const Process& p, DWORD timeoutMs)
{
    // The exit code is read only once the process has ended: before, it reads STILL_ACTIVE.
    const DWORD waited = WaitForSingleObject(p.handle, timeoutMs);
    if (waited == WAIT_FAILED)
        std::fprintf(stderr, "harness: cannot wait for process %lu to end (error %lu)\n",
                     static_cast<unsigned long>(p.pid), static_cast<unsigned long>(GetLastError()));
    // A timeout and a failed wait both give STILL_ACTIVE (259), so a program that really exits
    // with 259 cannot be told from a running one.
    if (waited != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    if (!GetExitCodeProcess(p.handle, &code))
        std::fprintf(stderr, "harness: process %lu ended, its exit code unread (error %lu)\n",
                     static_cast<unsigned long>(p.pid), static_cast<unsigned long>(GetLastError()));
    return code;
}

DWORD CloseAndWait(const Process& p, HWND window, DWORD timeoutMs)
{
    // A close sent while a render or a print blocks the program's input is dropped.
    if (!WaitWhileMenuBarGreyed(window))
        std::fprintf(stderr,
                     "harness: the menu bar of process %lu stayed greyed for 2 minutes: "
                     "closed anyway\n",
                     static_cast<unsigned long>(p.pid));
    // Posted, not sent: a program that answers the close with a question would otherwise hold the
    // caller here until the question is answered.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return WaitForExit(p, timeoutMs);
}

void Kill(Process& p)
{
    // The handle is nulled at the end, so a second Kill does nothing. A program still running is
    // ended with exit code 99; for one already gone only the handle is released.
    if (!p.handle) return;
    // Until it has ended: its windows would otherwise linger over the next program's for a while
    // on a busy machine.
    if (WaitForSingleObject(p.handle, 0) != WAIT_OBJECT_0 && TerminateProcess(p.handle, 99))
        WaitForSingleObject(p.handle, 10000);
    CloseHandle(p.handle);
    p.handle = nullptr;
}

size_t Capture::DistinctColours() const
{
    // One bit per colour of 24 bits: a wait asks this of a whole window many times a second, and a
    // tree of its pixels took tens of milliseconds each time.
    if (std::any_of(pixels.begin(), pixels.end(), [](unsigned p) { return p > 0xFFFFFFu; }))
        return std::set<unsigned>(pixels.begin(), pixels.end()).size();
    // 2^18 words of 64 bits hold one bit for each of the 2^24 colours, 2 MB per thread. The table
    // must be all zero between calls.
    thread_local std::vector<uint64_t> seen(size_t(1) << 18);
    size_t count = 0;
    for (unsigned p : pixels) {
        // The upper 18 bits of the colour pick the word and the lower 6 the bit: colour 65 is bit
        // 1 of word 1.
        uint64_t& word = seen[p >> 6];
        const uint64_t bit = uint64_t(1) << (p & 63);
        // Adds 1 only when the bit was still clear, that is at the colour's first pixel.
        count += (word & bit) == 0;
        word |= bit;
    }
    // Clears just the words this capture touched, which restores the all-zero table for less than
    // wiping 2 MB. Without it the next call would miss colours seen here.
    for (unsigned p : pixels) seen[p >> 6] = 0;
    return count;
}

unsigned Capture::At(int x, int y) const
{
    // No pixel of CaptureWindow has this value, because those are cut to 24 bits, so it marks a
    // point outside the capture.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

bool NearColour(unsigned got, unsigned want, int tolerance)
{
    // Each channel is compared alone and the tolerance is inclusive: with 8, 0x80 matches 0x88 but
    // not 0x89. The top byte is ignored, so the 0xFFFFFFFF that At gives outside a capture counts
    // as white.
    for (int shift : {0, 8, 16})
        if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

namespace {
// The bitmap a capture copies the screen into, kept for the thread's next capture of the same
// size: a new one for each capture cost a mapping and a first touch of each of its pages.
struct CaptureBuffer {
    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    // The bitmap the DC was created with. It is selected back before the cleanup, since GDI does
    // not delete a bitmap still selected into a DC.
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
    int width = 0, height = 0;
    CaptureBuffer() = default;
    // A copy would release the same handles a second time.
    CaptureBuffer(const CaptureBuffer&) = delete;
    CaptureBuffer& operator=(const CaptureBuffer&) = delete;
    ~CaptureBuffer() { Release(); }
    void Release()
    {
        if (dc) {
            SelectObject(dc, old);
            DeleteObject(dib);
            DeleteDC(dc);
        }
        dc = nullptr;
        dib = nullptr;
        // This memory belongs to the bitmap and went with it.
        bits = nullptr;
        width = height = 0;
    }
    bool Fit(HDC screen, int w, int h)
    {
        // A reused bitmap still shows the last capture, so the caller must overwrite all of it.
        if (dc && w == width && h == height) return true;
        Release();
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // A negative height puts the top row first in memory, the order Capture::At reads.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        // At 4 bytes a pixel the rows need no padding, so the bits can be read as one array of
        // width times height values.
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The DC is still null here, so the next Fit starts afresh instead of taking this size as
        // ready.
        if (!dib) return false;
        dc = CreateCompatibleDC(screen);
        old = SelectObject(dc, dib);
        width = w;
        height = h;
        return true;
    }
};
// One per thread, so captures on several threads need no lock; it is released when its thread
// ends.
thread_local CaptureBuffer tCaptureBuffer;

// The screen's size, asked once: each question is a round trip to the Wine server (it checks the
// display settings), asked twice per capture and per pointer step, and a test's desktop keeps
// its size while the test program runs.
SIZE ScreenSize()
{
    static const SIZE size {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return size;
}
}  // namespace

namespace {

// Into a capture whose pixels' room is used again: a wait's looks at a window of a few megabytes
// each allocated and freed that much, a page fault per page.
void CaptureInto(HWND window, Capture& c)
{
    // A capture that fails keeps size 0 and no pixels, so the pixel count still equals width times
    // height.
    c.width = c.height = 0;
    c.pixels.clear();
    RECT r;
    if (!GetWindowRect(window, &r)) return;
    c.width = r.right - r.left;
    c.height = r.bottom - r.top;
    if (c.width <= 0 || c.height <= 0) return;
    // The source is the screen, not the window, so whatever covers the window is captured with it.
    HDC screen = GetDC(nullptr);
    CaptureBuffer& buffer = tCaptureBuffer;
    if (!buffer.Fit(screen, c.width, c.height)) {
        ReleaseDC(nullptr, screen);
        c.width = c.height = 0;
        return;
    }
    const size_t count = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
    // Only the part on the screen: a blit reaching past its edge (a maximised window's frame)
    // copies nothing at all. The rest is black, as in a new bitmap.
    const SIZE screenSize = ScreenSize();
    RECT on {}, desk {0, 0, screenSize.cx, screenSize.cy};
    const bool inside = IntersectRect(&on, &r, &desk);
    // Clears what the previous capture left in the parts the blit below will not reach.
    if (!inside || !EqualRect(&on, &r)) std::fill_n(static_cast<unsigned*>(buffer.bits), count, 0u);
    // The target offset is how far the window sticks out at the left and top: one from (-8, -8) to
    // (1928, 1088) on a 1920 by 1080 screen has its visible part copied to (8, 8).
    if (inside)
        BitBlt(buffer.dc, on.left - r.left, on.top - r.top, on.right - on.left, on.bottom - on.top,
               screen, on.left, on.top, SRCCOPY);
    // GDI may hold drawing calls back in a batch; they must be done before the bits are read
    // directly.
    GdiFlush();
    const auto* px = static_cast<const unsigned*>(buffer.bits);
    c.pixels.resize(count);
    // The fourth byte of a 32-bit BI_RGB pixel carries no colour, and DistinctColours is fast only
    // for values of 24 bits.
    for (size_t i = 0; i < count; ++i) c.pixels[i] = px[i] & 0xFFFFFF;
    ReleaseDC(nullptr, screen);
}

}  // namespace

Capture CaptureWindow(HWND window)
{
    Capture c;
    CaptureInto(window, c);
    return c;
}

Capture CaptureWhen(HWND window, FunctionRef<bool(const Capture&)> ready, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    Capture c = CaptureWindow(window);
    // The condition is asked at least once, even with a timeout of 0. After a timeout the last
    // capture is returned all the same, so the caller must check it again.
    while (!ready(c) && GetTickCount() - start < timeoutMs) {
        Sleep(50);
        CaptureInto(window, c);
    }
    return c;
}

bool SaveBmp(const Capture& c, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    int rowBytes = (c.width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    // The letters "BM" as they lie in memory, low byte first.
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
    // A positive height in the header means that the bottom row comes first in the file.
    for (int y = c.height - 1; ok && y >= 0; --y) {
        for (int x = 0; x < c.width; ++x) {
            unsigned v = c.pixels[static_cast<size_t>(y) * c.width + x];
            // BMP stores blue, green, red. The padding bytes at the end of the row stay 0 from the
            // vector.
            row[x * 3] = v & 0xFF;
            row[x * 3 + 1] = (v >> 8) & 0xFF;
            row[x * 3 + 2] = (v >> 16) & 0xFF;
        }
        ok = std::fwrite(row.data(), 1, rowBytes, f) == static_cast<size_t>(rowBytes);
    }
    // The close comes first in the condition so that it happens after a failed write too; a
    // failure to flush at the close also counts.
    return std::fclose(f) == 0 && ok;
}

namespace {

void PutBig32(std::string& out, uint32_t v)
{
    // PNG stores numbers high byte first: 640 is written as 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum at the end covers the type and the
    // data.
    PutBig32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
    PutBig32(out, uint32_t(crc32(0, bytes, uInt(out.size() - start))));
}

}  // namespace

std::string ShotPath(const std::string& path)
{
    const size_t n = path.size();
    // The suffix is matched in either case: "a.BMP" becomes "a.png". Any other name is kept,
    // although the content is PNG as well.
    if (n >= 4 && _stricmp(path.c_str() + n - 4, ".bmp") == 0)
        return path.substr(0, n - 4) + ".png";
    return path;
}

bool SaveShot(const Capture& c, const std::string& path)
{
    // SavePng reads width times height pixels from a bare pointer, so the count is checked here.
    // An empty capture passes this test and is refused there.
    if (c.pixels.size() != size_t(std::max(c.width, 0)) * size_t(std::max(c.height, 0)))
        return false;
    return SavePng(c.width, c.height, c.pixels.data(), ShotPath(path));
}

bool SavePng(int width, int height, const uint32_t* pixels, const std::string& path)
{
    if (width <= 0 || height <= 0 || !pixels) return false;
    // Each row: filter type 0 (none), then red, green, blue.
    const size_t rowBytes = size_t(width) * 3 + 1;
    // The zero fill already provides the filter byte at the start of each row.
    std::string raw(rowBytes * height, '\0');
    for (int y = 0; y < height; ++y) {
        char* row = &raw[size_t(y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixels[size_t(y) * width + x];
            row[1 + x * 3] = char((v >> 16) & 0xFF);
            row[2 + x * 3] = char((v >> 8) & 0xFF);
            row[3 + x * 3] = char(v & 0xFF);
        }
    }
    // The bound covers data that does not shrink at all. compress2 then replaces it with the real
    // size, to which the string is cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string header;
    PutBig32(header, uint32_t(width));
    PutBig32(header, uint32_t(height));
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // With the two sizes the header has its 13 bytes.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace
    std::string file("\x89PNG\r\n\x1a\n", 8);
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", "");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && ok;
}

std::string WindowText(HWND window)
{
    char buf[512] = "";
    // For a window of another process this reads the stored caption without asking the window, so
    // a hung program does not block it. Text beyond 511 characters is cut, and a failure gives "".
    GetWindowTextA(window, buf, sizeof buf);
    return buf;
}

std::string ClassName(HWND window)
{
    char buf[256] = "";
    GetClassNameA(window, buf, sizeof buf);
    return buf;
}

namespace {
const char* const kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
// The program's own registry key, by its name.
const std::string kOwnKey = "Software\\Ostravend\\";

void SetRegText(HKEY key, const char* name, const std::string& value)
{
    // The size of a REG_SZ value includes the closing zero.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}
// The program and its libraries (some 40 MB) are only read, never written: a hard link gives
// the sandbox its own name for them without writing them out again for every test. A copy where
// no link can be made (another file system).
bool LinkOrCopy(const std::string& from, const std::string& to)
{
    // A hard link cannot be made over an existing name.
    DeleteFileA(to.c_str());
    return CreateHardLinkA(to.c_str(), from.c_str(), nullptr) ||
           CopyFileA(from.c_str(), to.c_str(), FALSE);
}
}  // namespace

Sandbox::Sandbox(const std::string& programPath, const std::string& dataFrom)
{
    static std::atomic<int> serial;
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    // The process id separates test programs running at once, the serial the sandboxes within one:
    // the second of process 1234 is "zrt1234_1.exe" in folder "zrt1234_1".
    name_ = "zrt" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(serial++) + ".exe";
    dir_ = std::string(temp) + name_.substr(0, name_.size() - 4);
    std::error_code ec;
    std::filesystem::create_directories(dir_ + "\\zrdat", ec);
    exe_ = dir_ + "\\" + name_;
    // The data tree is found beside the program by its folder: a relative path or one with
    // forward slashes has none to find, so both are made full Windows paths first.
    auto full = [](const std::string& path) {
        if (path.empty() || path[0] == '/') return ToWinPath(path);
        char buffer[MAX_PATH] = "";
        // When the buffer is too small the call returns the size needed, which the test below
        // catches; the path is then used as given.
        DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
        return n > 0 && n < sizeof buffer ? std::string(buffer) : path;
    };
    std::string program = full(programPath);
    // dataFrom names a file in the installation, not its folder, since the last part is cut off
    // next: "C:\inst\a.exe" leads to "C:\inst".
    std::string data = dataFrom.empty() ? program : full(dataFrom);
    std::string installed = data.substr(0, data.find_last_of('\\'));
    if (!LinkOrCopy(program, exe_)) return;
    // The libraries the program loads from its own folder (pdflib.dll).
    std::error_code listed;
    std::filesystem::path programDir = std::filesystem::path(program).parent_path();
    if (programDir.empty()) programDir = ".";
    for (const auto& entry : std::filesystem::directory_iterator(programDir, listed))
        if (entry.path().extension() == ".dll")
            LinkOrCopy(entry.path().string(), dir_ + "\\" + entry.path().filename().string());
    // The data tree of the installation, so that whatever the program writes there (the
    // console's c.log) stays in the sandbox too.
    for (const char* folder : {"res", "zrdat", "lw", "std", "dravik"}) {
        const std::string from = installed + "\\" + folder;
        // An installation need not have all of these folders; one that is absent is skipped.
        if (GetFileAttributesA(from.c_str()) != INVALID_FILE_ATTRIBUTES)
            filetree::Copy(filetree::Wide(from), filetree::Wide(dir_ + "\\" + folder));
    }
    const std::string& home = dir_;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kAppPaths) + name_).c_str(), 0, nullptr, 0,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // A null name sets the key's default value, where App Paths keeps the full path of the
    // program.
    SetRegText(key, nullptr, exe_);
    SetRegText(key, "Path", dir_);
    SetRegText(key, "ZR_HOME", home);
    SetRegText(key, "ZR_BASE", dir_);
    SetRegText(key, "ZR_DATHOME", dir_ + "\\zrdat");
    SetRegText(key, "ZR_LWHOME", home + "\\lw");
    RegCloseKey(key);
    // A user who has started the program before: its About box greeted at the first start (unless
    // an AboutDue lives).
    HKEY seen = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, (kOwnKey + BaseName() + "\\ShowAbout").c_str(), 0,
                        nullptr, 0, KEY_WRITE, nullptr, &seen, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD show = gAboutDue > 0 ? 1 : 0;
    RegSetValueExA(seen, "Show", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&show), sizeof show);
    RegCloseKey(seen);
    // Reached only when the program is in place and both keys could be created. A library or data
    // folder that failed to copy does not count.
    ok_ = true;
}

int ShowAboutValue(const std::string& baseName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, (kOwnKey + baseName + "\\ShowAbout").c_str(), 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return -1;
    DWORD value = 0, size = sizeof value, type = 0;
    const LONG rc =
        RegQueryValueExA(key, "Show", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // -1 stands for a value that is absent or of another type, which keeps it apart from a stored
    // 0.
    return rc == ERROR_SUCCESS && type == REG_DWORD ? static_cast<int>(value) : -1;
}

Sandbox::~Sandbox()
{
    // This call removes only a key without subkeys, which suffices for the entry the constructor
    // wrote. The user's key has at least ShowAbout below it and needs the tree call.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kAppPaths) + name_).c_str());
    RegDeleteTreeA(HKEY_CURRENT_USER, (kOwnKey + BaseName()).c_str());
    // The program may still be letting go of its files for a moment after it ended.
    for (int tries = 0; tries < 20; tries++) {
        // Up to 20 tries, 100 ms apart, so about 2 seconds; after that the folder stays behind
        // without a message.
        if (filetree::Remove(filetree::Wide(dir_))) break;
        Sleep(100);
    }
}

std::string Sandbox::UserDataDir() const
{
    char user[256] = "";
    DWORD size = sizeof user;
    GetUserNameA(user, &size);
    return dir_ + "\\zrdat\\" + user;
}

std::string ReadTextFile(const std::string& path)
{
    // A file that cannot be opened reads as "", the same as an empty one. Binary mode keeps
    // carriage returns.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<HWND> Descendants(HWND parent, const char* className)
{
    struct Search {
        const char* className;
        std::vector<HWND> found;
    } search {className, {}};
    // Goes through children at every depth, not just the direct ones.
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            // A null class takes every window; otherwise case does not matter, as in Windows' own
            // class lookup.
            if (!s->className || lstrcmpiA(ClassName(child).c_str(), s->className) == 0)
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> VisibleDescendants(HWND parent, const char* className)
{
    std::vector<HWND> visible;
    for (HWND w : Descendants(parent, className))
        if (IsWindowVisible(w)) visible.push_back(w);
    return visible;
}

HWND DescendantWithText(HWND parent, const char* className, const std::string& text)
{
    // The whole text must match, with any mnemonic sign: "OK" does not find "&OK".
    for (HWND w : Descendants(parent, className))
        if (WindowText(w) == text) return w;
    return nullptr;
}

HWND VisibleWithText(HWND parent, const char* className, const std::string& text)
{
    for (HWND w : VisibleDescendants(parent, className))
        if (WindowText(w) == text) return w;
    return nullptr;
}

HWND ButtonWithText(HWND parent, const std::string& text)
{
    return DescendantWithText(parent, "Button", text);
}

HWND FindChild(HWND parent, const char* className)
{
    std::vector<HWND> found = Descendants(parent, className);
    return found.empty() ? nullptr : found.front();
}

HWND WaitForChild(HWND parent, const char* className, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    // The loop tests its time at the end, so even a timeout of 0 looks once.
    do {
        if (HWND child = FindChild(parent, className)) return child;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

bool WaitForText(HWND window, const std::string& part, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    do {
        if (WindowText(window).find(part) != std::string::npos) return true;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

std::string FieldText(HWND edit)
{
    char text[512] = "";
    // Asks the control itself for its text: GetWindowText does not fetch the content of an edit
    // field in another process.
    SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

bool WaitForLine(const std::string& path, const std::string& part, DWORD timeoutMs)
{
    // Only the pauses are counted, not the time spent reading, so a large file makes the wait
    // longer. A timeout of 0 reads nothing and gives false.
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (ReadTextFile(path).find(part) != std::string::npos) return true;
        Sleep(50);
    }
    return false;
}

void PostMove(HWND window, int x, int y)
{
    // Coordinates are relative to the window's client area. The real pointer does not move.
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void PostClick(HWND window, int x, int y)
{
    PostMove(window, x, y);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void PostKey(HWND window, UINT virtualKey)
{
    UINT scan = MapVirtualKeyA(virtualKey, 0);
    // The low word is a repeat count of 1, and the scan code starts at bit 16. The release below
    // also sets bits 30 and 31: key was down, key is going up.
    PostMessageA(window, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
    PostMessageA(window, WM_KEYUP, virtualKey, 1 | (scan << 16) | (3u << 30));
}

void PostChar(HWND window, char c)
{
    // Without the cast a character above 127 would be sign-extended where char is signed: 0xE4
    // would arrive as 0xFFFFFFE4.
    PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void PostText(HWND window, const std::string& text)
{
    for (char c : text) PostChar(window, c);
}

void TypeHidden(HWND edit, const std::string& text)
{
    PostText(edit, text);
    // A fixed pause for the program to take the characters in; nothing checks that they arrived.
    Sleep(100);
}

bool PostQuit(HWND window, int code)
{
    // 0 for a window that no longer exists. The quit goes to the thread's queue, so its message
    // loop ends without the window getting a WM_CLOSE.
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    return thread && PostThreadMessageA(thread, WM_QUIT, static_cast<WPARAM>(code), 0);
}

HWND WaitForDialog(const Process& p, DWORD timeoutMs)
{
    return WaitForWindow(p, "#32770", timeoutMs);
}

std::vector<std::string> ButtonTexts(HWND dialog)
{
    std::vector<std::string> texts;
    // Hidden buttons are listed too, in the order the windows are enumerated, not by position.
    for (HWND b : Descendants(dialog, "Button")) texts.push_back(WindowText(b));
    return texts;
}

bool ClickButton(HWND dialog, const std::string& text)
{
    for (HWND b : Descendants(dialog, "Button")) {
        if (WindowText(b) != text) continue;
        // Tells the dialog that the button was clicked without touching the button, so this works
        // for a hidden or disabled one too. ClickDialogButton in dialogs.h presses the button
        // itself.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b), BN_CLICKED),
                     reinterpret_cast<LPARAM>(b));
        return true;
    }
    return false;
}

void SendMouseAt(int x, int y, DWORD buttons)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    const SIZE screen = ScreenSize();
    // Absolute positions run from 0 to 65535 over the main screen: with a width of 1920, x = 1919
    // gives 65535 and x = 960 gives 32785.
    input.mi.dx = MulDiv(x, 65535, screen.cx - 1);
    input.mi.dy = MulDiv(y, 65535, screen.cy - 1);
    input.mi.dwFlags = buttons | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

void MouseClickAt(int x, int y, bool right)
{
    // The first step is a bare move, so the pointer is over the target before the button goes
    // down.
    const DWORD steps[3] = {0, DWORD(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN),
                            DWORD(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)};
    for (DWORD buttons : steps) {
        SendMouseAt(x, y, buttons);
        Sleep(50);
    }
}

void MouseClickCentre(HWND window)
{
    RECT r {};
    GetWindowRect(window, &r);
    MouseClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void MouseClickWhereShown(HWND window)
{
    RECT r {};
    GetWindowRect(window, &r);
    // The first choice is 40 pixels in from the left at half height, and it is used as it stands
    // if no free point is found.
    POINT p {r.left + 40, (r.top + r.bottom) / 2};
    for (LONG x = p.x; x < r.right - 4; x += 20) {
        const HWND at = WindowFromPoint(POINT {x, p.y});
        // Steps right by 20 pixels until the window or one of its children is on top, as a click
        // on a covered point would go to the covering window.
        if (at == window || IsChild(window, at)) {
            p.x = x;
            break;
        }
    }
    MouseClickAt(p.x, p.y);
}

std::string Seen(DWORD pid)
{
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search {pid, {}};
    EnumWindows(
        [](HWND w, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == s->pid && IsWindowVisible(w)) s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    std::string seen;
    for (HWND w : search.found) {
        // Gives one line per window, such as [#32770 "Title" "OK" "Cancel"], fit for the message
        // of a failed test.
        seen += "[" + ClassName(w) + " \"" + WindowText(w) + "\"";
        int shown = 0;
        for (HWND child : VisibleDescendants(w, nullptr)) {
            const std::string text = WindowText(child);
            if (text.empty()) continue;
            // At most 24 texts for each window; the 25th is replaced by dots.
            if (++shown > 24) {
                seen += " ...";
                break;
            }
            seen += " \"" + text + "\"";
        }
        seen += "]\n";
    }
    return seen;
}

}  // namespace harness
