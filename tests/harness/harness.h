// End-to-end test harness: drives a real program under Wine the way a user would.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace harness {

template <class Signature> class FunctionRef;
template <class T> inline constexpr bool kIsStdFunction = false;
template <class S> inline constexpr bool kIsStdFunction<std::function<S>> = true;

// A callable borrowed for the length of a call (a wait's condition): one small thunk per lambda,
// where a std::function compiles its manager, invoker and constructors for each.
template <class R, class... Args> class FunctionRef<R(Args...)> {
public:
    FunctionRef(std::nullptr_t) { }
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
             std::is_invocable_r_v<R, F&, Args...>) FunctionRef(F&& f)
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(args)...);
          })
    {
        // An empty std::function stays empty, as it would in a std::function parameter.
        if constexpr (kIsStdFunction<std::remove_cvref_t<F>>)
            if (!f) call_ = nullptr;
    }
    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }
    explicit operator bool() const { return call_ != nullptr; }

private:
    void* object_ = nullptr;
    R (*call_)(void*, Args...) = nullptr;
};

// "/work/x/zr.exe" -> "Z:\work\x\zr.exe"; Windows paths pass unchanged.
std::string ToWinPath(const std::string& path);

struct Process {
    HANDLE handle = nullptr;
    DWORD pid = 0;
    DWORD error = 0;  // CreateProcess's last error when no process was started
};

// Starts the program with the given arguments (each quoted) in its own folder. A program file
// that was copied a moment ago can still be held by the system on a busy machine: the start is
// tried again for a few seconds before it counts as failed.
// The product's flag dialog opens at every start of the shipped user level, in front of the main
// window: while its start goes on, the flag dialog is closed by its close box, as a user who
// keeps the language and the price list does, unless a StartDialogsKept is alive.
Process Launch(const std::string& exe, const std::vector<std::string>& args = {},
               const std::string& workDir = "");

// While one lives, the programs started leave their start-up dialogs to the test.
class StartDialogsKept {
public:
    StartDialogsKept();
    ~StartDialogsKept();
    StartDialogsKept(const StartDialogsKept&) = delete;
    StartDialogsKept& operator=(const StartDialogsKept&) = delete;
};
// While one lives, the sandboxes made are those of a user who has not seen the About box: the
// registry says it is due at the first start.
class AboutDue {
public:
    AboutDue();
    ~AboutDue();
    AboutDue(const AboutDue&) = delete;
    AboutDue& operator=(const AboutDue&) = delete;
};
// The registry's word whether the sandbox's program shows its About box at the next start: the
// user's "Show" value, or -1 when there is none.
int ShowAboutValue(const std::string& baseName);

// The product's flag dialog at the start (English or German), shown, of the process; or null.
HWND StartFlagDialog(DWORD pid);

// The first visible top-level window of the process with this class, or null after the timeout.
HWND WaitForWindow(const Process& p, const char* className, DWORD timeoutMs = 30000);

// Waits for the process to end; returns its exit code, or STILL_ACTIVE after the timeout.
DWORD WaitForExit(const Process& p, DWORD timeoutMs = 30000);

// Closes the window as a user would (WM_CLOSE), once its menu bar is no longer greyed (a render or
// a print under way, which drops a close), and waits for the process to end.
DWORD CloseAndWait(const Process& p, HWND window, DWORD timeoutMs = 30000);
// Ends the process at once, as a crash would, and waits until it has ended.
void Kill(Process& p);

struct Capture {
    int width = 0, height = 0;
    std::vector<unsigned> pixels;  // 0x00RRGGBB, rows top to bottom
    size_t DistinctColours() const;
    // The pixel at the point, or 0xFFFFFFFF (no colour of a capture) outside the picture.
    unsigned At(int x, int y) const;
};

// Whether the colours differ by at most the tolerance in each of red, green and blue.
bool NearColour(unsigned got, unsigned want, int tolerance = 8);

// What the screen shows of the window (its whole rectangle).
Capture CaptureWindow(HWND window);
// Captures the window until the picture is what ready() waits for (its paint has arrived) or the
// time is up; answers the last capture.
Capture CaptureWhen(HWND window, FunctionRef<bool(const Capture&)> ready, DWORD timeoutMs = 5000);

// Writes a 24-bit BMP file.
bool SaveBmp(const Capture& c, const std::string& path);
// Keeps a screenshot for people to look at, as a PNG: a name ending in ".bmp" is given ".png"
// instead (a run keeps some two thousand of them; as BMPs they took gigabytes of the disk).
// Answers whether the file was written; the name written is ShotPath(path).
bool SaveShot(const Capture& c, const std::string& path);
std::string ShotPath(const std::string& path);
// Pixels of 0x00RRGGBB, rows top to bottom (the top byte is not looked at), as a PNG file.
bool SavePng(int width, int height, const uint32_t* pixels, const std::string& path);

std::string WindowText(HWND window);
std::string ClassName(HWND window);

// A private installation for one test: the program and its data tree (res, zrdat, lw) copied
// into a new temporary folder, the program under a name of its own, with its own App Paths entry
// whose installation and base folders (and so the per-user data folder) are that folder. The
// destructor removes the entry and the folder.
class Sandbox {
public:
    // The data tree comes from the program's own folder, or from the installation of another
    // program (a probe that runs on the shipped data).
    explicit Sandbox(const std::string& programPath, const std::string& dataFrom = "");
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    const std::string& Exe() const { return exe_; }
    const std::string& Dir() const { return dir_; }
    // The program's name without ".exe": its own registry key is Software\\Ostravend\\<name>.
    std::string BaseName() const { return name_.substr(0, name_.size() - 4); }
    // <base>\zrdat\<login name>: pref.dat, log.cfg, stackdump.log.
    std::string UserDataDir() const;
    bool Ok() const { return ok_; }

private:
    std::string dir_, exe_, name_;
    bool ok_ = false;
};

// The whole content of a file, or "" when it cannot be read.
std::string ReadTextFile(const std::string& path);

// Every descendant of the window with this class (any class for null), in the order the system
// lists them; class names compare without case, as Windows compares them.
std::vector<HWND> Descendants(HWND parent, const char* className);
// The visible ones of them.
std::vector<HWND> VisibleDescendants(HWND parent, const char* className);
// The first descendant of the class that shows the text, or null; of the visible ones only.
HWND DescendantWithText(HWND parent, const char* className, const std::string& text);
HWND VisibleWithText(HWND parent, const char* className, const std::string& text);
// The first button (any depth) that shows the text, or null.
HWND ButtonWithText(HWND parent, const std::string& text);
// The first child (any depth) of the window with this class, or null.
HWND FindChild(HWND parent, const char* className);
// Waits for a child of that class to appear; null after the timeout.
HWND WaitForChild(HWND parent, const char* className, DWORD timeoutMs = 10000);
// Waits until the window's text contains the part; answers whether it did.
bool WaitForText(HWND window, const std::string& part, DWORD timeoutMs = 10000);
// What a field of another process shows, asked of the field itself (the text another process
// reads of it otherwise is its caption).
std::string FieldText(HWND edit);
// Waits until the text file (a probe's record of its calls) contains the part.
bool WaitForLine(const std::string& path, const std::string& part, DWORD timeoutMs = 10000);

// Input posted to a window's queue, as the system would deliver it.
void PostMove(HWND window, int x, int y);
void PostClick(HWND window, int x, int y);
void PostKey(HWND window, UINT virtualKey);
void PostChar(HWND window, char c);
// The characters of the text, one by one.
void PostText(HWND window, const std::string& text);
// The text into a hidden (password) field, which gives its text to no other program, so there is
// nothing to wait for: the characters are given the time to be handled before the input that
// follows them.
void TypeHidden(HWND edit, const std::string& text);
// Real input through the system, at a screen point: every event carries the point, so no late
// pointer motion can move it elsewhere. Buttons: 0 a plain move, or the MOUSEEVENTF_ down/up flags.
void SendMouseAt(int x, int y, DWORD buttons = 0);
// A click of the real mouse (left or right) at a screen point.
void MouseClickAt(int x, int y, bool right = false);
// A click of the real mouse in the middle of the window.
void MouseClickCentre(HWND window);
// A click of the real mouse on the window's middle row, at the first point from 40 pixels in
// where no other window stands over it, as the user clicks the part that shows (the left end of
// the window when it is covered all along).
void MouseClickWhereShown(HWND window);
// WM_QUIT with the code, posted to the thread that owns the window.
bool PostQuit(HWND window, int code);

// The first visible dialog box (class #32770) of the process, or null after the timeout.
HWND WaitForDialog(const Process& p, DWORD timeoutMs = 10000);
// The texts of the dialog's buttons, and a click on the one whose text is given.
std::vector<std::string> ButtonTexts(HWND dialog);
bool ClickButton(HWND dialog, const std::string& text);

// What the process shows: each visible top-level window's class and title, and the texts of its
// visible controls. For failure messages, where CI's output is all there is to see.
std::string Seen(DWORD pid);

}  // namespace harness
