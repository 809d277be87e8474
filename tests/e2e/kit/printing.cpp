// The steps declared in tests/e2e/printing.h, compiled once for all scenarios.
#include "tests/e2e/printing.h"

namespace mainwin {

// Walks the top-level windows of class #32770, the one Windows gives its standard dialogs, and
// keeps those that belong to pid, are visible and satisfy the predicate. The walk doesn't stop at
// a match, so with several the last one is returned; null means the time ran out.
HWND WaitForSystemDialog(DWORD pid, harness::FunctionRef<bool(HWND)> is, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w;
                 w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == pid && IsWindowVisible(w) && is(w)) found = w;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// Opens the File menu by its letter and walks right along the bar until the wanted menu is
// highlighted. Menu texts are compared as they stand, ampersand included, so callers pass "&File"
// and not "File".
bool ChooseMenuEntry(const harness::Process& process, HWND window, const std::string& menu,
                     const std::string& entry)
{
    AltLetter('F');
    if (!WaitForPopupMenu(process.pid, 3000)) return false;
    auto highlighted = [window]() -> std::string {
        harness::Spied shown;
        if (!harness::Spy(window, &shown)) return "";
        for (const harness::SpiedMenuItem& item : shown.bar)
            if (item.highlighted) return item.text;
        return "";
    };
    for (int step = 0; highlighted() != menu; ++step) {
        // Twelve presses of Right are the limit, so a menu that isn't on the bar ends in false
        // instead of an endless walk.
        if (step == 12) return false;
        const std::string before = highlighted();
        Press(VK_RIGHT);
        WaitUntil([&] { return highlighted() != before; }, 3000);
    }
    if (!WaitForPopupMenu(process.pid, 3000)) return false;
    if (!harness::HighlightMenuEntry(window, entry)) return false;
    Press(VK_RETURN);
    return true;
}

bool NewDrawing(const harness::Process& process, HWND window, DWORD timeoutMs)
{
    // The new drawing is recognised by a changed window title, so the old one has to be read
    // before the menu is used.
    const std::string named = harness::WindowText(window);
    if (!ChooseMenuEntry(process, window, "&File", "&New")) return false;
    return WaitUntil([&] { return harness::WindowText(window) != named; }, timeoutMs) &&
           planner::Answers(window, timeoutMs);
}

HWND EnabledButton(HWND dialog, const std::string& label)
{
    for (HWND b : harness::VisibleDescendants(dialog, "Button"))
        if (harness::WindowText(b) == label && IsWindowEnabled(b)) return b;
    return nullptr;
}

// A file counts as written when two looks in a row find the same size above zero. Sizes of 0,
// 4096, 9000 and 9000 succeed at the fourth look; a file that can't be read sets the remembered
// size back to 0.
bool WaitForWrittenFile(const std::filesystem::path& file)
{
    std::uintmax_t last = 0;
    return WaitUntil(
        [&] {
            std::error_code e;
            const std::uintmax_t size = std::filesystem::file_size(file, e);
            const bool settled = !e && size > 0 && size == last;
            last = e ? 0 : size;
            return settled;
        },
        20000);
}

}  // namespace mainwin
