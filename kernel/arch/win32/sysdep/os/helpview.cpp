#include "kernel/arch/win32/sysdep/os/helpview.h"

#include "kernel/arch/win32/sysdep/os/lazysys.h"

#include <string>

namespace {

using HtmlHelpEntry = HWND(WINAPI*)(HWND, const char*, UINT, DWORD_PTR);
// The viewer's commands, as the system's help API numbers them.
constexpr UINT kDisplayTopic = 0x0000;
constexpr UINT kCloseAll = 0x0012;

HWND gOwner;
HHOOK gDestroyHook;

HtmlHelpEntry Entry()
{
    static const auto entry =
        reinterpret_cast<HtmlHelpEntry>(ZrBindSystemEntry("hhctrl.ocx", "HtmlHelpA"));
    return entry;
}

void CloseViewers()
{
    gOwner = nullptr;
    if (HtmlHelpEntry help = Entry()) help(nullptr, nullptr, kCloseAll, 0);
}

// The viewers are closed just before their owner goes (a rebuild of the main window, the end of
// the run): the system's viewer asks its caller to close it, not to have it torn down with the
// owner.
LRESULT CALLBACK DestroyHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_DESTROYWND && gOwner && reinterpret_cast<HWND>(wParam) == gOwner)
        CloseViewers();
    return CallNextHookEx(gDestroyHook, code, wParam, lParam);
}

}  // namespace

int ZrShowCompiledHelp(const char* path)
{
    HtmlHelpEntry help = Entry();
    if (!path || !*path || !help) return 0;
    std::string file = path;
    for (char& c : file)
        if (c == '/') c = '\\';
    // The top window the request came from: the main window, or the one a popup hangs from.
    HWND active = GetActiveWindow();
    HWND owner = active ? GetAncestor(active, GA_ROOTOWNER) : nullptr;
    // A viewer stays with the window that owns it; one for another window is opened anew.
    if (gOwner && gOwner != owner) CloseViewers();
    HWND viewer = help(owner, file.c_str(), kDisplayTopic, 0);
    if (!viewer || !IsWindow(viewer)) return 0;
    gOwner = owner;
    if (owner && !gDestroyHook)
        gDestroyHook = SetWindowsHookExA(WH_CBT, &DestroyHook, nullptr, GetCurrentThreadId());
    // Asked for again, the viewer shows the document's first page in front, as it was placed.
    if (IsIconic(viewer)) ShowWindow(viewer, SW_RESTORE);
    SetForegroundWindow(viewer);
    return 1;
}
