// The steps declared in tests/e2e/shipped.h, compiled once for all scenarios.
#include "tests/e2e/shipped.h"

#include <cstdio>

namespace shipped {

bool Walk(HWND window, const std::string& entry, bool open)
{
    if (!harness::HighlightMenuEntry(window, entry)) return false;
    harness::Spied from;
    if (open && !harness::Spy(window, &from)) return false;
    Press(open ? VK_RIGHT : VK_RETURN);
    if (!open) {
        Sleep(200);
        return true;
    }
    // The next entry is looked for in the sub-menu once the program shows it: a busy program
    // opens it late, and the menu it opens from would be read instead.
    const std::vector<std::string> was = harness::MenuTexts(from.popup);
    const DWORD pressed = GetTickCount();
    const bool shown = WaitUntil(
        [&] {
            harness::Spied now;
            return harness::Spy(window, &now) && !now.popup.empty() &&
                   harness::MenuTexts(now.popup) != was;
        },
        20000);
    if (shown && GetTickCount() - pressed > 200)
        std::printf("the sub-menu of %s showed after %lu ms\n", entry.c_str(),
                    GetTickCount() - pressed);
    return shown;
}

std::string AnswerFlagDialog(DWORD pid, const FlagAnswer& answer)
{
    HWND flags = nullptr;
    WaitUntil([&] { return (flags = harness::StartFlagDialog(pid)) != nullptr; }, 60000);
    if (!flags) return "no flag dialog";
    auto button = [&](const char* const(&wordings)[2]) {
        HWND b = harness::VisibleWithText(flags, "Button", wordings[0]);
        return b || !wordings[1] ? b : harness::VisibleWithText(flags, "Button", wordings[1]);
    };
    if (!button(answer.flag) || !button(answer.go))
        return std::string("no ") + answer.flag[0] + " or " + answer.go[0] + " in the flag dialog";
    // A button clicked only while the dialog shows: on a loaded machine it can go just after the
    // wait below, and a click meant for it would land on the main window.
    auto press = [&](HWND b) {
        if (b && IsWindowVisible(flags)) harness::MouseClickCentre(b);
    };
    // Pressed again while the dialog stays: it shows before the program takes its input.
    const bool went = WaitUntil(
        [&] {
            if (!IsWindowVisible(flags)) return true;
            SetForegroundWindow(flags);
            press(button(answer.flag));
            Sleep(300);
            press(button(answer.go));
            return WaitUntil([&] { return !IsWindowVisible(flags); }, 3000);
        },
        60000);
    return went ? "" : "the flag dialog stayed";
}

}  // namespace shipped

namespace shipped {

std::string Run::Why() const
{
    if (!installed_.Ok()) return installed_.Why();
    if (!process_.handle) return "the installed " + installed_.ExeName() + " did not start";
    return "no main window with its drawing canvas and status bar";
}

std::string Run::ContinueIn(const FlagAnswer& answer)
{
    const std::string why = AnswerFlags(answer);
    if (why.empty()) return why;
    // What showed instead, in words and as a picture (all CI shows of a failed start).
    static int shots = 0;
    const std::filesystem::path shot = std::filesystem::absolute("artifacts/first-start") /
                                       ("flag-dialog-" + std::to_string(GetCurrentProcessId()) +
                                        "-" + std::to_string(++shots) + ".png");
    std::error_code ec;
    std::filesystem::create_directories(shot.parent_path(), ec);
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()), shot.string());
    return why + "; shown: " + harness::Seen(process_.pid) + " (" + shot.string() + ")";
}

std::string Run::AnswerFlags(const FlagAnswer& answer)
{
    const std::string why = AnswerFlagDialog(process_.pid, answer);
    if (!why.empty()) return why;
    // The packages load before the main loop takes input; a change of language builds the main
    // window anew a moment after the dialog has gone.
    const bool taking = WaitUntil(
        [&] {
            if (!IsWindow(window_) && !FindWindowAgain()) return false;
            return planner::TakesInput(window_, 5000);
        },
        90000);
    if (!taking) return "the main window takes no input";
    Focus();
    return "";
}

bool Run::Restart(const std::vector<std::string>& args)
{
    harness::Kill(process_);
    window_ = canvas_ = status_ = nullptr;
    harness::StartDialogsKept kept;
    process_ = installed_.Launch(args);
    window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window", 60000) : nullptr;
    if (!window_) return false;
    WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
    status_ = harness::FindChild(window_, "msctls_statusbar32");
    return Ready();
}

bool Run::FindWindowAgain()
{
    const HWND old = window_;
    WaitUntil([&] { return !IsWindow(old); }, 30000);
    window_ = harness::WaitForWindow(process_, "zr-window", 30000);
    canvas_ = status_ = nullptr;
    if (!window_) return false;
    WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
    status_ = harness::FindChild(window_, "msctls_statusbar32");
    if (Ready()) Focus();
    return Ready();
}

void Run::Focus()
{
    SetForegroundWindow(window_);
    harness::MouseClickWhereShown(status_);
    // Keys go where the program has its focus: a window it is still closing may hold it for a
    // while after it has gone from the screen.
    const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
    WaitUntil(
        [&] {
            GUITHREADINFO info {};
            info.cbSize = sizeof info;
            return GetForegroundWindow() == window_ && GetGUIThreadInfo(thread, &info) &&
                   info.hwndActive == window_ &&
                   (!info.hwndFocus || info.hwndFocus == window_ ||
                    IsChild(window_, info.hwndFocus));
        },
        10000);
    Sleep(200);
}

bool Run::Menu(char letter, const std::vector<std::string>& path)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
            Sleep(500);
        }
        Focus();
        AltLetter(letter);
        if (!WaitForPopupMenu(process_.pid, 5000)) continue;
        bool walked = true;
        for (size_t i = 0; i < path.size() && walked; ++i)
            walked = Walk(window_, path[i], i + 1 < path.size());
        if (walked) return true;
    }
    for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
    return false;
}

bool Run::Open(const std::filesystem::path& file)
{
    Focus();
    AltLetter('F');
    if (!WaitForPopupMenu(process_.pid, 3000)) return false;
    Press(VK_DOWN);  // New, Open
    Press(VK_RETURN);
    HWND dialog = harness::WaitForDialog(process_);
    HWND edit = dialog ? harness::FindChild(dialog, "Edit") : nullptr;
    if (!edit) return false;
    const std::string path = harness::ToWinPath(file.string());
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!harness::ClickButton(dialog, "&Open")) return false;
    return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }) &&
           harness::WaitForText(window_, file.stem().string()) && planner::Answers(window_);
}

bool Run::ShowPage(const std::vector<std::string>& path, const std::string& caption)
{
    if (!Menu('S', path)) return false;
    return WaitUntil([&] { return !Captions(caption).empty(); }, 20000);
}

std::vector<RECT> Run::Captions(const std::string& caption, bool bold) const
{
    HWND toolbox = Toolbox();
    if (!toolbox) return {};
    std::vector<RECT> found;
    for (RECT r : harness::FindText(harness::CaptureWindow(toolbox), caption, bold))
        found.push_back(planner::ToScreen(toolbox, r));
    return found;
}

POINT Run::Entry(const std::string& caption, size_t nth) const
{
    std::vector<RECT> found;
    WaitUntil([&] { return (found = Captions(caption)).size() > nth; }, 10000);
    if (found.size() <= nth) return POINT {-1, -1};
    std::sort(found.begin(), found.end(), [](const RECT& a, const RECT& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return planner::Centre(found[nth]);
}

RECT Run::Plan() const
{
    RECT canvas {}, box {};
    GetWindowRect(canvas_, &canvas);
    GetWindowRect(Toolbox(), &box);
    canvas.left = std::max(canvas.left, box.right + 1);
    return canvas;
}

void Run::Keep(HWND window, const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    std::vector<unsigned> last;
    const harness::Capture shot = harness::CaptureWhen(window, [&](const harness::Capture& c) {
        const bool same = c.pixels == last;
        last = c.pixels;
        Sleep(100);
        return same;
    });
    harness::SaveShot(shot, file.string());
}

POINT StripButton(Run& run, const std::string& tip)
{
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    for (HWND b : harness::VisibleDescendants(run.Window(), "Button")) {
        RECT r {};
        GetWindowRect(b, &r);
        if (r.bottom > canvas.top) continue;
        const POINT c {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        harness::SendMouseAt(c.x, c.y);
        std::string shown;
        WaitUntil(
            [&] {
                // Only a tip by this button: the last one's, or the plan's under the pointer's
                // rest, may still show on a loaded machine.
                for (HWND t = FindWindowExA(nullptr, nullptr, "zr-tooltip", nullptr); t;
                     t = FindWindowExA(nullptr, t, "zr-tooltip", nullptr)) {
                    RECT tr {};
                    if (!IsWindowVisible(t) || !GetWindowRect(t, &tr)) continue;
                    if (tr.top < r.top - 80 || tr.top > r.bottom + 80 || tr.left > c.x + 40 ||
                        tr.right < c.x - 40)
                        continue;
                    shown = harness::WindowText(t);
                }
                return !shown.empty();
            },
            3000);
        harness::SendMouseAt(c.x, canvas.top + 200);
        Sleep(200);
        if (shown == tip) return c;
    }
    return POINT {-1, -1};
}

}  // namespace shipped
