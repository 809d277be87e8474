// zrspy.dll: a hook library that the system loads into a program under test, so that a test reads
// what only the program's own process can read: its menu bar, the pop-up menu it shows (with
// each item's place on the screen), the
// parts of its status bar and the items of a tree view. The test's query (a registered message sent
// to the window) is answered into a shared block named after the program's process.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Records end with 0x1E, fields with 0x1F (menu texts hold tabs).
void Put(std::string& out, const std::string& kind, const std::string& a, const std::string& b = "")
{
    out += kind;
    out += '\x1f';
    out += a;
    out += '\x1f';
    out += b;
    out += '\x1e';
}

// Each item's flags, then its place on the screen where the window shows it.
void ReadMenu(std::string& out, const char* kind, HMENU menu, HWND shownIn)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[512] = "";
        MENUITEMINFOA info {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (!GetMenuItemInfoA(menu, UINT(i), TRUE, &info)) continue;
        std::string flags;
        flags += (info.fType & MFT_SEPARATOR) ? 's' : '-';
        flags += (info.fState & MFS_GRAYED) ? 'g' : '-';
        flags += (info.fState & MFS_CHECKED) ? 'c' : '-';
        flags += info.hSubMenu ? 'm' : '-';
        flags += (info.fState & MFS_HILITE) ? 'h' : '-';
        RECT r {};
        if (GetMenuItemRect(shownIn, menu, UINT(i), &r)) {
            char place[64];
            std::snprintf(place, sizeof place, " %ld %ld %ld %ld", r.left, r.top, r.right,
                          r.bottom);
            flags += place;
        }
        Put(out, kind, flags, text);
    }
}

BOOL CALLBACK FindPopup(HWND w, LPARAM lp)
{
    char name[64] = "";
    GetClassNameA(w, name, sizeof name);
    if (!IsWindowVisible(w) || std::string(name) != "#32768") return TRUE;
    *reinterpret_cast<HWND*>(lp) = w;
    return FALSE;
}

BOOL CALLBACK FindStatus(HWND w, LPARAM lp)
{
    char name[64] = "";
    GetClassNameA(w, name, sizeof name);
    if (std::string(name) != STATUSCLASSNAMEA) return TRUE;
    *reinterpret_cast<HWND*>(lp) = w;
    return FALSE;
}

// A tree view's items, depth first: state image, depth, text and the text's rectangle in the
// tree's client coordinates ("left top right bottom").
void ReadTree(std::string& out, HWND tree, HTREEITEM item, int depth)
{
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        char text[512] = "";
        TVITEMA info {};
        info.mask = TVIF_TEXT | TVIF_STATE;
        info.hItem = item;
        info.stateMask = TVIS_STATEIMAGEMASK;
        info.pszText = text;
        info.cchTextMax = sizeof text;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
        RECT r {};
        TreeView_GetItemRect(tree, item, &r, TRUE);
        char where[96];
        std::snprintf(where, sizeof where, "%u %d %ld %ld %ld %ld",
                      unsigned((info.state & TVIS_STATEIMAGEMASK) >> 12), depth, r.left, r.top,
                      r.right, r.bottom);
        Put(out, "I", where, text);
        ReadTree(out, tree, TreeView_GetChild(tree, item), depth + 1);
    }
}

void Answer(HWND window)
{
    std::string out;
    Put(out, "T", "", "");
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == WC_TREEVIEWA) ReadTree(out, window, TreeView_GetRoot(window), 0);
    if (HMENU bar = GetMenu(window)) ReadMenu(out, "B", bar, window);
    HWND popup = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindPopup, reinterpret_cast<LPARAM>(&popup));
    if (popup)
        if (auto menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)))
            ReadMenu(out, "P", menu, popup);
    HWND status = nullptr;
    EnumChildWindows(window, FindStatus, reinterpret_cast<LPARAM>(&status));
    if (status) {
        const int parts = int(SendMessageA(status, SB_GETPARTS, 0, 0));
        for (int i = 0; i < parts && i < 32; ++i) {
            const int length = LOWORD(SendMessageA(status, SB_GETTEXTLENGTHA, WPARAM(i), 0));
            std::string text(size_t(length) + 1, '\0');
            SendMessageA(status, SB_GETTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
            text.resize(std::strlen(text.c_str()));
            Put(out, "S", std::to_string(i), text);
        }
    }
    std::snprintf(name, sizeof name, "ZrSpy-%lu", GetCurrentProcessId());
    HANDLE block = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    if (!block) return;
    if (void* view = MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, 0)) {
        MEMORY_BASIC_INFORMATION info {};
        VirtualQuery(view, &info, sizeof info);
        const size_t room = info.RegionSize > 8 ? info.RegionSize - 8 : 0;
        const DWORD size = DWORD(out.size() < room ? out.size() : room);
        std::memcpy(static_cast<char*>(view) + 4, out.data(), size);
        // The length last: the test takes a nonzero length as the whole answer.
        *static_cast<volatile DWORD*>(view) = size;
        UnmapViewOfFile(view);
    }
    CloseHandle(block);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ZrSpyHook(int code, WPARAM wp, LPARAM lp)
{
    static const UINT query = RegisterWindowMessageA("ZrSpyQuery");
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (call->message == query) Answer(call->hwnd);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
