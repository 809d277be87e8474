// Tab controls of class SysTabControl32 inside a container.
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"

#include <commctrl.h>

#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/tabcontrol");

namespace {

struct TabPage {
    ZrWidget page;
    std::string label;
    std::string name;
    int visible;
};

struct TabControlRecord {
    HWND tabWindow;
    std::vector<TabPage> pages;
    std::vector<std::string> row;  // the labels of the tabs in the control, in order
    ZrTabSelectCB select;
};

std::unordered_map<HWND, std::unique_ptr<TabControlRecord>>* gTabs;
WNDPROC gContainerProc;
WNDPROC gTabProc;

TabControlRecord* RecordOf(ZrWidget widget)
{
    if (!widget || !gTabs) return nullptr;
    auto it = gTabs->find(ToHwnd(widget));
    return it == gTabs->end() ? nullptr : it->second.get();
}

std::vector<int> Flags(const TabControlRecord& r)
{
    std::vector<int> flags;
    for (const TabPage& p : r.pages) flags.push_back(p.visible);
    return flags;
}

int LastPageNamed(const TabControlRecord& r, const char* name)
{
    for (int i = static_cast<int>(r.pages.size()) - 1; i >= 0; i--)
        if (r.pages[i].name == name) return i;
    return -1;
}

int CurrentPage(const TabControlRecord& r)
{
    int tab = static_cast<int>(SendMessageA(r.tabWindow, TCM_GETCURSEL, 0, 0));
    if (tab < 0) return -1;
    return ZrTabIndexToPage(Flags(r), tab);
}

void InsertTab(TabControlRecord& r, const std::string& label)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<char*>(label.c_str());
    item.iImage = -1;
    int at = static_cast<int>(SendMessageA(r.tabWindow, TCM_GETITEMCOUNT, 0, 0));
    SendMessageA(r.tabWindow, TCM_INSERTITEMA, at, reinterpret_cast<LPARAM>(&item));
    r.row.push_back(label);
}

LRESULT ContainerMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    switch (msg) {
    case WM_DESTROY:
        if (gTabs) gTabs->erase(hwnd);
        ZrForgetWidgetCursor(w);
        ZrDeleteChild(w);
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == static_cast<UINT>(TCN_SELCHANGE)) {
            ZrUpdateTabControl(w);
            ZrApplyTabControlSelectCB(w);
        } else if (header->code == static_cast<UINT>(NM_CLICK) ||
                   header->code == static_cast<UINT>(NM_DBLCLK)) {
            ZrNotePopupFocus(ToWidget(header->hwndFrom));
        }
        break;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (ZrControlKeyMessage(w, msg, wParam, lParam)) return 0;
        break;
    }
    return CallWindowProcA(gContainerProc, hwnd, msg, wParam, lParam);
}

LRESULT TabMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    switch (msg) {
    case WM_DESTROY:
        ZrForgetWidgetCursor(w);
        ZrDeleteChild(w);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (ZrControlKeyMessage(w, msg, wParam, lParam)) return 0;
        break;
    }
    return CallWindowProcA(gTabProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrTabContainerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return ContainerMessage(hwnd, msg, wParam, lParam); });
}

LRESULT CALLBACK ZrTabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return TabMessage(hwnd, msg, wParam, lParam); });
}

}  // namespace

int ZrPageIndexToTab(const std::vector<int>& visible, int page)
{
    if (page < 0) return -1;
    int count = 0;
    for (int i = 0; i <= page && i < static_cast<int>(visible.size()); i++)
        if (visible[i]) count++;
    return count - 1;
}

int ZrTabIndexToPage(const std::vector<int>& visible, int tab)
{
    if (tab < 0) return -1;
    int count = 0;
    for (int i = 0; i < static_cast<int>(visible.size()); i++)
        if (visible[i] && ++count == tab + 1) return i;
    return static_cast<int>(visible.size()) - 1;
}

void ZrInitTabControls()
{
    if (!gTabs) gTabs = new std::unordered_map<HWND, std::unique_ptr<TabControlRecord>>;
}

void ZrExitTabControls()
{
    delete gTabs;
    gTabs = nullptr;
}

ZrWidget ZrCreateTabControl(ZrWidget parent, int x, int y, int width, int height,
                            ZrTabSelectCB select)
{
    ZrWidget container = ZrCreateContainerWidget(parent, nullptr, x, y, width, height,
                                                 ZR_WK_TAB_CONTROL_CONTAINER, nullptr);
    if (!container) return nullptr;
    WNDPROC previous = ZrReplaceWndProc(ToHwnd(container), ZrTabContainerProc);
    if (previous != ZrTabContainerProc) gContainerProc = previous;
    HWND tab = CreateWindowExA(
        0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FOCUSONBUTTONDOWN, 0,
        0, width, height, ToHwnd(container), nullptr, GetModuleHandleA(nullptr), nullptr);
    ZrPutChild(container, ToWidget(tab), "TabControl", ZR_WK_TAB_CONTROL);
    ZrSetSysFont(ToWidget(tab), 0);
    previous = ZrReplaceWndProc(tab, ZrTabProc);
    if (previous != ZrTabProc) gTabProc = previous;
    ZrInitTabControls();
    auto record = std::make_unique<TabControlRecord>();
    record->tabWindow = tab;
    record->select = select;
    (*gTabs)[ToHwnd(container)] = std::move(record);
    return container;
}

ZrWidget ZrGetTabControl(ZrWidget tabControl)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrGetTabControl");
        return nullptr;
    }
    TabControlRecord* r = RecordOf(tabControl);
    return r ? ToWidget(r->tabWindow) : nullptr;
}

void ZrAppendTabControl(ZrWidget tabControl, ZrWidget page, const char* label, const char* name)
{
    if (!tabControl || !page) {
        ZR_NIL_PTR("ZrAppendTabControl");
        return;
    }
    TabControlRecord* r = RecordOf(tabControl);
    if (!r) return;
    r->pages.push_back({page, label ? label : "", name ? name : "", 1});
    InsertTab(*r, r->pages.back().label);
    int last = static_cast<int>(SendMessageA(r->tabWindow, TCM_GETITEMCOUNT, 0, 0)) - 1;
    RECT rect;
    // A tab beyond the control's width has no rectangle: the row's first tab gives its height.
    if (SendMessageA(r->tabWindow, TCM_GETITEMRECT, last, reinterpret_cast<LPARAM>(&rect)) ||
        SendMessageA(r->tabWindow, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect)))
        ZrSetWidgetPos(page, 1, rect.bottom + 1);
}

int ZrSetTabControlSize(ZrWidget tabControl, double width, double height)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrSetTabControlSize");
        return 0;
    }
    TabControlRecord* r = RecordOf(tabControl);
    if (!r) return 0;
    ZrSetWidgetSize(tabControl, width, height);
    ZrSetWidgetSize(ToWidget(r->tabWindow), width, height);
    int row = 0;
    RECT rect;
    if (SendMessageA(r->tabWindow, TCM_GETITEMCOUNT, 0, 0) > 0 &&
        SendMessageA(r->tabWindow, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect)))
        row = rect.bottom;
    for (const TabPage& p : r->pages) ZrSetWidgetSize(p.page, width - 2, height - 2 - row);
    return 0;
}

int ZrAutoSizeTabControl(ZrWidget tabControl, int minWidth, int minHeight)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrAutoSizeTabControl");
        return 0;
    }
    TabControlRecord* r = RecordOf(tabControl);
    if (!r) return 0;
    for (HWND child = GetWindow(r->tabWindow, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (ZrGetWidgetKind(ToWidget(child)) == ZR_WK_CONTROL)
            ZrAutoSizeContainerDefault(ToWidget(child));
    double width = 0, height = 0;
    ZrFittedSize(ToWidget(r->tabWindow), 0, 0, &width, &height);
    if (width < minWidth) width = minWidth;
    if (height < minHeight) height = minHeight;
    return ZrSetTabControlSize(tabControl, width, height);
}

void ZrShowTabPage(ZrWidget tabControl, const char* name, int visible)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrShowTabPage");
        return;
    }
    TabControlRecord* r = RecordOf(tabControl);
    if (!r || !name) return;
    int i = LastPageNamed(*r, name);
    if (i >= 0) r->pages[i].visible = visible;
}

void ZrShowTabControlTabs(ZrWidget tabControl)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrShowTabControlTabs");
        return;
    }
    TabControlRecord* r = RecordOf(tabControl);
    if (!r) return;
    // The row changed in place: a tab of another label renamed, the surplus taken off the end
    // and the missing added (taking all off and adding them again costs several times more).
    std::vector<std::string> wanted;
    for (const TabPage& p : r->pages)
        if (p.visible) wanted.push_back(p.label);
    for (size_t i = 0; i < wanted.size() && i < r->row.size(); i++)
        if (wanted[i] != r->row[i]) {
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(wanted[i].c_str());
            SendMessageA(r->tabWindow, TCM_SETITEMA, i, reinterpret_cast<LPARAM>(&item));
            r->row[i] = wanted[i];
        }
    while (r->row.size() > wanted.size()) {
        SendMessageA(r->tabWindow, TCM_DELETEITEM, r->row.size() - 1, 0);
        r->row.pop_back();
    }
    for (size_t i = r->row.size(); i < wanted.size(); i++) InsertTab(*r, wanted[i]);
    // A rebuilt row has no current tab until the caller selects one, whatever the control chose.
    SendMessageA(r->tabWindow, TCM_SETCURSEL, WPARAM(-1), 0);
    ZrUpdateTabControl(tabControl);
}

void ZrUpdateTabControl(ZrWidget tabControl)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrUpdateTabControl");
        return;
    }
    TabControlRecord* r = RecordOf(tabControl);
    if (!r) return;
    int current = CurrentPage(*r);
    if (current < 0) return;
    // Hiding walks a page's every child: only the pages marked shown are hidden (also while the
    // window is hidden), and the current one stays as it is.
    auto shown = [](ZrWidget page) {
        return (GetWindowLongA(ToHwnd(page), GWL_STYLE) & WS_VISIBLE) != 0;
    };
    for (int i = 0; i < static_cast<int>(r->pages.size()); i++)
        if (i != current && shown(r->pages[i].page)) ZrHideWidget(r->pages[i].page);
    if (!shown(r->pages[current].page)) ZrShowWidget(r->pages[current].page);
}

void ZrApplyTabControlSelectCB(ZrWidget tabControl)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrApplyTabControlSelectCB");
        return;
    }
    TabControlRecord* r = RecordOf(tabControl);
    if (!r || !r->select) return;
    int current = CurrentPage(*r);
    if (current < 0) return;
    // The callback may rebuild the pages: it gets copies.
    std::string label = r->pages[current].label, name = r->pages[current].name;
    r->select(tabControl, label.c_str(), name.c_str());
}

void ZrSelectTabControlTab(ZrWidget tabControl, int tab)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrSelectTabControlTab");
        return;
    }
    TabControlRecord* r = RecordOf(tabControl);
    if (!r || tab < 0) return;
    if (tab == static_cast<int>(SendMessageA(r->tabWindow, TCM_GETCURSEL, 0, 0))) return;
    SendMessageA(r->tabWindow, TCM_SETCURSEL, tab, 0);
    ZrUpdateTabControl(tabControl);
    ZrApplyTabControlSelectCB(tabControl);
}

void ZrSelectTabControlTabStr(ZrWidget tabControl, const char* name)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrSelectTabControlTabStr");
        return;
    }
    TabControlRecord* r = RecordOf(tabControl);
    if (!r || !name) return;
    int page = LastPageNamed(*r, name);
    if (page < 0) return;
    ZrSelectTabControlTab(tabControl, ZrPageIndexToTab(Flags(*r), page));
}

const char* ZrGetTabControlSelection2(ZrWidget tabControl)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrGetTabControlSelection2");
        return nullptr;
    }
    TabControlRecord* r = RecordOf(tabControl);
    if (!r) return nullptr;
    int current = CurrentPage(*r);
    return current < 0 ? nullptr : r->pages[current].name.c_str();
}

int ZrGetTabControlPageCount(ZrWidget tabControl)
{
    if (!tabControl) {
        ZR_NIL_PTR("ZrGetTabControlPageCount");
        return 0;
    }
    TabControlRecord* r = RecordOf(tabControl);
    return r ? static_cast<int>(r->pages.size()) : 0;
}
