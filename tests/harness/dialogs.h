// Dialog helpers for end-to-end tests: find a message box or dialog of a process by one of its
// button texts, read its texts, and press a button the way a user clicks it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/harness.h"

namespace harness {

// The visible button of the dialog that shows the text, or null.
inline HWND FindDialogButton(HWND dialog, const std::string& text)
{
    return VisibleWithText(dialog, "Button", text);
}

// The texts of the dialog's visible buttons, left to right as they stand.
inline std::vector<std::string> DialogButtonTexts(HWND dialog)
{
    std::vector<std::pair<LONG, std::string>> buttons;
    for (HWND b : Descendants(dialog, "Button")) {
        if (!IsWindowVisible(b)) continue;
        RECT r;
        GetWindowRect(b, &r);
        buttons.push_back({r.left, WindowText(b)});
    }
    std::sort(buttons.begin(), buttons.end());
    std::vector<std::string> texts;
    for (auto& b : buttons) texts.push_back(b.second);
    return texts;
}

// The text of the dialog's default button (the one Enter presses), or "" without one.
inline std::string DefaultDialogButtonText(HWND dialog)
{
    const LRESULT id = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(id) == DC_HASDEFID)
        if (HWND b = GetDlgItem(dialog, LOWORD(id))) return WindowText(b);
    for (HWND b : Descendants(dialog, "Button"))
        if (IsWindowVisible(b) && (GetWindowLongA(b, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
            return WindowText(b);
    return "";
}

// All static texts of the dialog joined by line feeds (the message of a message box).
inline std::string DialogStaticText(HWND dialog)
{
    std::string all;
    for (HWND s : Descendants(dialog, "Static")) {
        std::string t = WindowText(s);
        if (t.empty()) continue;
        if (!all.empty()) all += "\n";
        all += t;
    }
    return all;
}

// Waits for a visible dialog (class "#32770") of the process that has a button with the text.
inline HWND WaitForDialogWithButton(const Process& p, const std::string& buttonText,
                                    DWORD timeoutMs = 30000)
{
    struct Args {
        DWORD pid;
        const std::string* text;
        HWND found;
    };
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        Args args {p.pid, &buttonText, nullptr};
        EnumWindows(
            [](HWND hwnd, LPARAM lp) CALLBACK -> BOOL {
                auto* a = reinterpret_cast<Args*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(hwnd, &pid);
                if (pid != a->pid || !IsWindowVisible(hwnd) || ClassName(hwnd) != "#32770")
                    return TRUE;
                if (!FindDialogButton(hwnd, *a->text)) return TRUE;
                a->found = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&args));
        if (args.found) return args.found;
        if (WaitForSingleObject(p.handle, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

// Presses the dialog's button with the text as a click would; false when there is none.
inline bool ClickDialogButton(HWND dialog, const std::string& text)
{
    HWND button = FindDialogButton(dialog, text);
    if (!button) return false;
    return PostMessageA(button, BM_CLICK, 0, 0) != 0;
}

}  // namespace harness
