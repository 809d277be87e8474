// The steps declared in tests/e2e/mainwin.h, compiled once for all scenarios.
#include "tests/e2e/mainwin.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>

namespace mainwin {

void Key(WORD vk, bool up)
{
    INPUT in {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// SendInput only queues the keys; the pause gives the program time to take them before the next
// step.
void Press(WORD vk)
{
    Key(vk, false);
    Key(vk, true);
    Sleep(60);
}

void AltLetter(char letter)
{
    Key(VK_MENU, false);
    // A letter's virtual key code is its upper-case character: 'f' must become 'F' (0x46), as 0x66
    // is a key of the number pad. Alt stays down around the press.
    Press(WORD(std::toupper(static_cast<unsigned char>(letter))));
    Key(VK_MENU, true);
    Sleep(60);
}

// The condition is tested before the first sleep and again at the limit, so a timeout of 0 tests
// once without waiting. Only the sleeps are counted: a slow condition makes the real wait longer.
bool WaitUntil(harness::FunctionRef<bool()> condition, DWORD timeoutMs)
{
    for (DWORD waited = 0;; waited += 50) {
        if (condition()) return true;
        if (waited >= timeoutMs) return false;
        Sleep(50);
    }
}

HWND WaitForShownPopup(DWORD pid, const std::string& title, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            // Passing the last window found back in walks on through the top-level windows of this
            // class. The walk does not stop at a match, so the last matching one is returned.
            for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
                 w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == pid && IsWindowVisible(w) && harness::WindowText(w) == title)
                    found = w;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

std::string RunName()
{
    std::random_device device;
    // Three sources are mixed so that runs started at the same moment still tend to get different
    // names; the product wraps to 32 bits.
    const uint32_t n = device() ^ uint32_t(GetCurrentProcessId() * 2654435761u) ^ GetTickCount();
    char text[16];
    std::snprintf(text, sizeof text, "%08x", unsigned(n));
    return text;
}

std::string Record(const std::string& pkg, const std::string& name, const std::string& value)
{
    // Each field, the last included, ends in the byte 1, so records can be joined by plain
    // concatenation, and no field may hold that byte.
    return pkg + '\x01' + name + '\x01' + value + '\x01';
}

bool ChooseUngreyedEntry(DWORD pid, HWND window, char letter, const std::string& entry,
                         DWORD timeoutMs)
{
    // Gives 0 when the entry could not be read, 1 when it is greyed and 2 when it can be chosen.
    // On 2 the menu is still open, which the highlighting further down relies on.
    auto state = [&] {
        SetForegroundWindow(window);
        if (!WaitUntil([&] { return GetForegroundWindow() == window; }, 5000)) return 0;
        AltLetter(letter);
        if (!WaitForPopupMenu(pid, 3000)) return 0;
        harness::Spied shown;
        if (harness::Spy(window, &shown))
            for (const harness::SpiedMenuItem& item : shown.popup)
                if (item.text == entry) return item.grayed ? 1 : 2;
        return 0;
    };
    int found = 0;
    WaitUntil(
        [&] {
            if ((found = state()) == 2) return true;
            // The menu is closed again before the next try, so each try opens it afresh; one
            // Escape closes the popup and the second leaves the menu bar.
            for (int i = 0; i < 2; i++) Press(VK_ESCAPE);
            Sleep(300);
            return false;
        },
        timeoutMs);
    if (found != 2 || !harness::HighlightMenuEntry(window, entry)) return false;
    Press(VK_RETURN);
    return true;
}

bool SaveDrawingAs(const harness::Process& process, const std::string& path, char fileMenu)
{
    // The menu tried again when it does not open: a program still busy with what came before (a
    // render's window closing) may miss the key on a slow machine.
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        if (attempt > 0) {
            for (int i = 0; i < 2; i++) Press(VK_ESCAPE);
            Sleep(500);
        }
        AltLetter(fileMenu);
        if (!WaitForPopupMenu(process.pid, 5000)) continue;
        // The entry is reached by its position, not its text: a change in the order of the File
        // menu changes what Return chooses here.
        for (int i = 0; i < 3; ++i) Press(VK_DOWN);
        Press(VK_RETURN);
        dialog = harness::WaitForDialog(process);
    }
    if (!dialog) return false;
    HWND edit = harness::FindChild(dialog, "Edit");
    if (!edit) return false;
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!harness::ClickButton(dialog, "&Save")) return false;
    // A loaded machine writes a large drawing in more than the usual ten seconds.
    return WaitUntil([&] { return std::filesystem::exists(path); }, 60000) &&
           WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 60000);
}

}  // namespace mainwin

namespace mainwin {

// Both data files are written before the launch, so that the program finds them as it starts; an
// empty string writes no file. An early return leaves the later steps undone, so callers must
// check the run before they use it.
MainWindowRun::MainWindowRun(const std::string& prefs, const std::string& program,
                             const std::vector<std::string>& args, const std::string& config)
    : sandbox_(program)
{
    if (!sandbox_.Ok()) return;
    if (!config.empty()) {
        // Binary mode keeps the bytes as given, without line end conversion.
        FILE* file = std::fopen((sandbox_.Dir() + "\\zrdat\\config.dat").c_str(), "wb");
        if (!file) return;
        std::fwrite(config.data(), 1, config.size(), file);
        std::fclose(file);
    }
    if (!prefs.empty()) {
        std::filesystem::create_directories(sandbox_.UserDataDir());
        FILE* file = std::fopen((sandbox_.UserDataDir() + "\\pref.dat").c_str(), "wb");
        if (!file) return;
        std::fwrite(prefs.data(), 1, prefs.size(), file);
        std::fclose(file);
    }
    process_ = harness::Launch(sandbox_.Exe(), args);
    window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
    if (!window_) return;
    WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
    status_ = harness::FindChild(window_, "msctls_statusbar32");
    // The packages load before the main loop takes input: the new drawing's parts of the
    // status bar, answered by that loop, say they are there (a loaded machine takes longer).
    WaitUntil(
        [&] {
            harness::Spied shown;
            return harness::Spy(window_, &shown) && shown.status.size() > 1 &&
                   !shown.status[1].empty();
        },
        60000);
    Focus();
}

void MainWindowRun::Focus()
{
    SetForegroundWindow(window_);
    // Windows may refuse SetForegroundWindow to a process in the background; a real click on the
    // status bar brings the window forward as a user would.
    harness::MouseClickWhereShown(status_);
    WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
    Sleep(200);
}

HWND MainWindowRun::OpenMenu(char letter)
{
    AltLetter(letter);
    return WaitForPopupMenu(process_.pid, 3000);
}

void MainWindowRun::CloseMenus()
{
    // A timeout of 0 asks only whether a popup is open now, so up to three nested ones are closed;
    // the Escape after the loop leaves the menu bar itself.
    for (int i = 0; i < 3 && WaitForPopupMenu(process_.pid, 0); ++i) Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    Sleep(200);
}

bool MainWindowRun::SaveAs(const std::string& path, char fileMenu)
{
    return SaveDrawingAs(process_, path, fileMenu);
}

// The strip is taken to be the highest row of buttons: with tops at 40, 40 and 300 the first two
// stay. The tops must be equal to the pixel.
std::vector<HWND> StripButtons(HWND window)
{
    std::vector<HWND> buttons = harness::VisibleDescendants(window, "Button");
    LONG top = LONG_MAX;
    for (HWND b : buttons) {
        RECT r {};
        GetWindowRect(b, &r);
        top = std::min(top, r.top);
    }
    std::erase_if(buttons, [top](HWND b) {
        RECT r {};
        GetWindowRect(b, &r);
        return r.top != top;
    });
    // Sorted by left edge, a button's index is its place in the strip, whatever order the windows
    // were listed in.
    std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.left < rb.left;
    });
    return buttons;
}

}  // namespace mainwin
