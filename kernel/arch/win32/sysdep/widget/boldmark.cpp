// Bold marks of controls.
#include "kernel/arch/win32/sysdep/widget/boldmark.h"

#include <unordered_map>

#include "kernel/arch/win32/sysdep/os/win32.h"

namespace {

// The font a marked window had, and the bold copy it shows, made for it and deleted with the mark.
struct Mark {
    HFONT plain;
    HFONT bold;
};
std::unordered_map<HWND, Mark>* gMarks = nullptr;

void MarkWindow(HWND window, bool bold)
{
    if (!gMarks) gMarks = new std::unordered_map<HWND, Mark>;
    auto it = gMarks->find(window);
    if (bold == (it != gMarks->end())) return;
    if (!bold) {
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(it->second.plain), TRUE);
        DeleteObject(it->second.bold);
        gMarks->erase(it);
        return;
    }
    HFONT plain = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    LOGFONTA face {};
    if (!GetObjectA(plain ? plain : GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face)) return;
    face.lfWeight = FW_BOLD;
    HFONT boldFont = CreateFontIndirectA(&face);
    if (!boldFont) return;
    (*gMarks)[window] = Mark {plain, boldFont};
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont), TRUE);
}

}  // namespace

void ZrSetWidgetTextBold(ZrWidget widget, int bold)
{
    HWND window = ToHwnd(widget);
    if (!window || !IsWindow(window)) return;
    MarkWindow(window, bold != 0);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        MarkWindow(child, bold != 0);
}

int ZrIsWidgetTextBold(ZrWidget widget) { return gMarks && gMarks->count(ToHwnd(widget)) ? 1 : 0; }
