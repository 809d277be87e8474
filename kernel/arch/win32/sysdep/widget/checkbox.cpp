// Check-box groups and their choices.
#include "kernel/arch/win32/sysdep/widget/checkbox.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/error.h"

// Builds groups of check boxes or radio buttons out of a container window and standard Win32
// buttons, with one CheckInfo per group in gGroups. A group is created first, then filled by
// ZrAppendCheckBox, which places each button at a running position and enlarges the group. Clicks
// reach the group's replaced window procedure as WM_COMMAND and end in the select callback; the
// setters change buttons with BM_SETCHECK and call it themselves. The checked state lives in the
// buttons alone. A callback may destroy the group, so loops that notify look the record up again
// after each call.
#define ZR_CB_REPORT(kind, ...)                                                         \
    do {                                                                                \
        static int32_t zrOnce_ = 0;                                                     \
        if (zrOnce_ == 0)                                                               \
            ZrDoErrorF((kind), "kernel/arch/win32/sysdep/checkbox", __LINE__, &zrOnce_, \
                       __VA_ARGS__);                                                    \
    } while (0)
// Each use expands to its own static zrOnce_, so one place falling silent does not silence the
// others.
#define ZR_CB_NIL(name) ZR_CB_REPORT("ASSERT", "(sysdep) nil ptr in %s", (name))

namespace {

// Owns its icon but not its button, which belongs to the group window. index equals the position
// in items, because choices are only ever appended. make_unique zeroes the plain fields, so icon
// is null unless one was loaded.
struct Choice {
    int32_t index;
    std::string label;
    std::string name;
    // Tells a choice without a name from one whose name is empty: the first matches no search and
    // is reported to the callback as null.
    bool hasName;
    HWND button;
    HICON icon;
    ~Choice()
    {
        if (icon) DestroyIcon(icon);
    }
};

struct CheckInfo {
    ZrCheckBoxSelectCB select;
    // In the order the choices were appended, which is also the order of every search.
    std::vector<std::unique_ptr<Choice>> items;
    // nextX and nextY are where the next button goes. widest and rowHeight only grow as choices
    // are added; frameWidth stays 0 unless the label stands above.
    int32_t nextX, nextY, widest, rowHeight, frameWidth;
    bool exclusive, vertical, labelAbove;
};

// Owns the records: erasing an entry destroys its choices and their icons.
std::unordered_map<HWND, std::unique_ptr<CheckInfo>>* gGroups;
// The procedures that were in place before replacement, taken from the first group and the first
// button and used for all later ones.
WNDPROC gGroupProc;
WNDPROC gItemProc;

// Null for a null widget, a missing table and a window that is no group alike, so callers need a
// single test.
CheckInfo* InfoOf(ZrWidget group)
{
    if (!group || !gGroups) return nullptr;
    auto it = gGroups->find(ToHwnd(group));
    return it == gGroups->end() ? nullptr : it->second.get();
}

bool Matches(const Choice& c, const char* name) { return c.hasName && name && c.name == name; }

void Notify(ZrWidget group, CheckInfo* info, const Choice& c)
{
    // The strings belong to the choice and last as long as the group does. An empty label arrives
    // as "__empty__".
    if (info->select) info->select(group, c.label.c_str(), c.hasName ? c.name.c_str() : nullptr);
}

LRESULT GroupMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        if (CheckInfo* info = InfoOf(ToWidget(hwnd))) {
            // The buttons share one id, so the sender is recognised by its handle. Being automatic
            // buttons, they have already changed their state when the callback runs.
            HWND button = reinterpret_cast<HWND>(lParam);
            for (auto& c : info->items)
                if (c->button == button) {
                    Notify(ToWidget(hwnd), info, *c);
                    // The loop must end here: the callback may have destroyed the group, and its
                    // items with it.
                    break;
                }
        }
        break;
    case WM_DESTROY:
        // A parent gets WM_DESTROY before its children, so the buttons outlive the record and
        // InfoOf gives null from here on.
        if (gGroups) gGroups->erase(hwnd);
        break;
    }
    return CallWindowProcA(gGroupProc, hwnd, msg, wParam, lParam);
}

LRESULT ItemMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    switch (msg) {
    case WM_SETFOCUS:
        ZrNotePopupFocus(w);
        break;
    case WM_KEYDOWN:
        // The answer is ignored here, so arrow keys move the selection in any case; for WM_KEYUP
        // and WM_CHAR a nonzero answer ends the message.
        ZrControlKeyMessage(w, msg, wParam, lParam);
        if (wParam == VK_LEFT || wParam == VK_UP)
            ZrMoveCheckBoxSelection(ToWidget(GetParent(hwnd)), -1);
        else if (wParam == VK_RIGHT || wParam == VK_DOWN)
            ZrMoveCheckBoxSelection(ToWidget(GetParent(hwnd)), 1);
        break;
    case WM_KEYUP:
    case WM_CHAR:
        if (ZrControlKeyMessage(w, msg, wParam, lParam)) return 0;
        break;
    case WM_DESTROY:
        ZrDeleteChild(w);
        break;
    }
    return CallWindowProcA(gItemProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrCheckBoxGroupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return GroupMessage(hwnd, msg, wParam, lParam); });
}

LRESULT CALLBACK ZrCheckBoxItemProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return ItemMessage(hwnd, msg, wParam, lParam); });
}

}  // namespace

void ZrInitCheckBoxes()
{
    // Also called whenever a group is created, so an existing table must be kept.
    if (!gGroups) gGroups = new std::unordered_map<HWND, std::unique_ptr<CheckInfo>>;
}

void ZrFreeCheckBoxes()
{
    delete gGroups;
    gGroups = nullptr;
}

ZrWidget ZrCreateCheckBoxWidget(ZrWidget parent, int x, int y, const char* label, int exclusive,
                                int vertical, int labelAbove, const char* colorText,
                                ZrCheckBoxSelectCB select)
{
    if (!label) label = "";
    int w = 0, h = 0, descent = 0;
    ZrSysTextExt(parent, label, 1, &w, &h, &descent);
    auto info = std::make_unique<CheckInfo>();
    info->select = select;
    // Just the lowest bit of these flags counts: 1 and 3 mean yes, 0 and 2 mean no.
    info->exclusive = exclusive & 1;
    info->vertical = vertical & 1;
    info->labelAbove = labelAbove & 1;
    // With the label above, the buttons start at (10, 18), below the text. Otherwise they start at
    // the left edge, 2 pixels down when laid out in a row.
    info->nextX = info->labelAbove ? 10 : 0;
    info->nextY = info->labelAbove ? 18 : (info->vertical ? 0 : 2);
    ZrWidget group = nullptr;
    if (info->labelAbove) {
        // Here the container itself receives the label as its text; in the other branch a message
        // child shows it.
        group = ZrCreateContainerWidget(parent, label, x, y, w + 15, h, ZR_WK_CHECK_BOX, nullptr);
        info->frameWidth = w + 15;
    } else {
        group = ZrCreateContainerWidget(parent, nullptr, x, y, w + 15, h, ZR_WK_CHECK_BOX, nullptr);
        if (group) {
            ZrWidget message =
                ZrCreateFittedMessage(group, info->nextX, info->nextY, label, colorText);
            // Buttons start 6 pixels right of the label: a message 50 pixels wide gives nextX =
            // 56.
            info->nextX += ZrGetWidgetWidth(message) + 6;
        }
    }
    if (!group) return nullptr;
    ZrSetSysFont(group, 1);
    WNDPROC previous = ZrReplaceWndProc(ToHwnd(group), ZrCheckBoxGroupProc);
    // Kept from the first group only. A later call must not replace it, since all groups pass
    // their messages on through this one pointer.
    if (!gGroupProc) gGroupProc = previous;
    // The table is needed even if ZrInitCheckBoxes has not been called before.
    ZrInitCheckBoxes();
    (*gGroups)[ToHwnd(group)] = std::move(info);
    return group;
}

void ZrAppendCheckBox(ZrWidget group, const char* label, const char* name)
{
    if (!group || !label) {
        ZR_CB_NIL("ZrAppendCheckBox");
        return;
    }
    CheckInfo* c = InfoOf(group);
    if (!c) return;
    int tw = 0, th = 0, d = 0;
    // An empty label is measured as "I", so that its button still gets the height of a line.
    ZrSysTextExt(group, label[0] ? label : "I", 0, &tw, &th, &d);
    tw += 20;
    // Automatic buttons change their own check mark on a click, and a radio button also clears the
    // others of its group.
    DWORD style = (c->exclusive ? BS_AUTORADIOBUTTON : BS_AUTOCHECKBOX) | WS_CHILD;
    // In a toolbox the button is created hidden.
    if (!ZrIsToolboxControl(group)) style |= WS_VISIBLE;
    HWND button =
        CreateWindowExA(0, "button", label, style, c->nextX, c->nextY, tw, th + d, ToHwnd(group),
                        reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    if (!button) return;
    ZrPutChild(group, ToWidget(button), "CheckBox", ZR_WK_INNER);
    ZrSetSysFont(ToWidget(button), 0);
    WNDPROC previous = ZrReplaceWndProc(button, ZrCheckBoxItemProc);
    if (!gItemProc) gItemProc = previous;
    c->widest = std::max(c->widest, c->labelAbove ? tw + 15 : tw + 2);
    c->rowHeight =
        std::max(c->rowHeight, c->labelAbove ? th + 10 : (c->vertical ? th + 2 : th + 4));
    // A column moves on by the text height plus 10, a row by the button width plus 15.
    if (c->vertical)
        c->nextY += th + 10;
    else
        c->nextX += tw + 15;
    // Example for a column with nextX 56 and a text 40 wide, 16 high, descent 3: tw is 60, widest
    // 62 and nextY becomes 26, so the group is 56 + 62 = 118 wide and 26 + 3 = 29 high. As a row,
    // nextX becomes 56 + 75 = 131 and the width 131 - 11 = 120; the height is 2 + 3 + 20 = 25.
    int width = 0;
    if (c->vertical) {
        width = c->nextX + std::max(c->widest, c->frameWidth);
    } else {
        width = c->labelAbove ? c->nextX : c->nextX - 11;
        if (c->labelAbove) width = std::max(width, c->frameWidth + 15);
    }
    int height = c->nextY + d + (c->vertical ? 0 : c->rowHeight);
    SetWindowPos(ToHwnd(group), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    auto choice = std::make_unique<Choice>();
    choice->index = static_cast<int32_t>(c->items.size());
    choice->label = label[0] ? label : "__empty__";
    choice->hasName = name != nullptr;
    choice->name = name ? name : "";
    choice->button = button;
    // A label such as "#a.ico" names an icon file, loaded at small-icon size. The button does not
    // take ownership of the icon, so the choice keeps it and destroys it. If loading fails, icon
    // stays null and the button just has its text.
    if (label[0] == '#') {
        choice->icon = static_cast<HICON>(
            LoadImageA(nullptr, label + 1, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                       GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE));
        if (choice->icon)
            SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(choice->icon));
    }
    c->items.push_back(std::move(choice));
    // The first radio button is checked so that an exclusive group starts with a selection. The
    // callback is not run for it.
    if (c->exclusive && c->items.size() == 1) SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
}

const char* ZrCheckBoxWidgetSelected(ZrWidget group)
{
    if (!group) {
        ZR_CB_NIL("ZrCheckBoxWidgetSelected");
        return nullptr;
    }
    // The first checked choice in append order wins, even if several are checked. The text belongs
    // to the group, so copy it if it must outlive the group.
    if (CheckInfo* c = InfoOf(group))
        for (auto& choice : c->items)
            if (SendMessageA(choice->button, BM_GETCHECK, 0, 0)) return choice->label.c_str();
    return nullptr;
}

// Null has two meanings here: nothing is checked, or the checked choice has no name.
const char* ZrCheckBoxWidgetSelected2(ZrWidget group)
{
    if (!group) {
        ZR_CB_NIL("ZrCheckBoxWidgetSelected2");
        return nullptr;
    }
    if (CheckInfo* c = InfoOf(group))
        for (auto& choice : c->items)
            if (SendMessageA(choice->button, BM_GETCHECK, 0, 0))
                return choice->hasName ? choice->name.c_str() : nullptr;
    return nullptr;
}

int ZrGetCheckBoxCount(ZrWidget group)
{
    CheckInfo* c = InfoOf(group);
    return c ? static_cast<int>(c->items.size()) : 0;
}

int ZrIsExclusiveCheckBox(ZrWidget group)
{
    CheckInfo* c = InfoOf(group);
    if (!c) {
        ZR_CB_REPORT("ERROR", "widget %d is not checkbox",
                     static_cast<int>(reinterpret_cast<intptr_t>(group)));
        return 0;
    }
    return c->exclusive ? 1 : 0;
}

int ZrIsCheckBoxWidgetSelected2(ZrWidget group, const char* name)
{
    if (!group || !name) {
        ZR_CB_NIL("ZrIsCheckBoxWidgetSelected2");
        return 0;
    }
    // 0 stands for unchecked as well as for a name not found; ZrGetNonXCheckBoxWidget tells the
    // two apart.
    if (CheckInfo* c = InfoOf(group))
        for (auto& choice : c->items)
            if (Matches(*choice, name))
                return static_cast<int>(SendMessageA(choice->button, BM_GETCHECK, 0, 0));
    return 0;
}

int ZrGetNonXCheckBoxWidget(ZrWidget group, const char* name)
{
    if (!group || !name) {
        ZR_CB_NIL("ZrGetNonXCheckBoxWidget");
        return -1;
    }
    if (!gGroups) {
        ZR_CB_REPORT("ERROR", "ZrGetNonXCheckBoxWidget: no check box choice %s", name);
        return -1;
    }
    if (CheckInfo* c = InfoOf(group))
        for (auto& choice : c->items)
            if (Matches(*choice, name))
                return static_cast<int>(SendMessageA(choice->button, BM_GETCHECK, 0, 0));
    // -1 means there is no such group or choice, while 0 means the choice exists and is unchecked.
    return -1;
}

int ZrIsMemberCheckBoxWidget(ZrWidget group, const char* name)
{
    if (!group || !name) {
        ZR_CB_NIL("ZrIsMemberCheckBoxWidget");
        return 0;
    }
    if (CheckInfo* c = InfoOf(group))
        for (auto& choice : c->items)
            if (Matches(*choice, name)) return 1;
    return 0;
}

void ZrSelectCheckBoxWidget2(ZrWidget group, const char* name, int notify)
{
    if (!group || !name) {
        ZR_CB_NIL("ZrSelectCheckBoxWidget2");
        return;
    }
    CheckInfo* c = InfoOf(group);
    if (!c) return;
    // Goes through all choices, since the others must be unchecked. A name that matches nothing
    // therefore clears the group, and several choices with the same name all become checked.
    for (size_t i = 0; c && i < c->items.size(); i++) {
        Choice& choice = *c->items[i];
        const bool match = Matches(choice, name);
        // BM_SETCHECK sends no click to the parent, so the callback has to be called explicitly.
        SendMessageA(choice.button, BM_SETCHECK, match ? BST_CHECKED : BST_UNCHECKED, 0);
        if (match && notify) Notify(group, c, choice);
        // The callback may have destroyed the group or appended choices. Walking by index and
        // fetching the record again survives both; an iterator would not.
        c = InfoOf(group);
    }
}

void ZrSelectCheckBoxWidget(ZrWidget group, const char* name)
{
    if (!group || !name) {
        ZR_CB_NIL("ZrSelectCheckBoxWidget");
        return;
    }
    ZrSelectCheckBoxWidget2(group, name, 1);
}

void ZrSetNonXCheckBoxWidget2(ZrWidget group, const char* name, int state, int notify)
{
    if (!group || !name) {
        ZR_CB_NIL("ZrSetNonXCheckBoxWidget2");
        return;
    }
    CheckInfo* c = InfoOf(group);
    for (size_t i = 0; c && i < c->items.size(); i++) {
        Choice& choice = *c->items[i];
        if (!Matches(choice, name)) continue;
        // state is passed on as the Win32 check value, 0 for unchecked and 1 for checked. Choices
        // with other names keep theirs.
        SendMessageA(choice.button, BM_SETCHECK, static_cast<WPARAM>(state), 0);
        if (notify) Notify(group, c, choice);
        c = InfoOf(group);
    }
}

void ZrSetNonXCheckBoxWidget(ZrWidget group, const char* name, int state)
{
    if (!group || !name) {
        ZR_CB_NIL("ZrSetNonXCheckBoxWidget");
        return;
    }
    ZrSetNonXCheckBoxWidget2(group, name, state, 1);
}

int ZrActivateCheckBoxWidget(ZrWidget group, const char* name, int enable)
{
    if (!group || !name) {
        ZR_CB_NIL("ZrActivateCheckBoxWidget");
        return 0;
    }
    // Changes whether the choice can be used, not whether it is checked. Arrow keys skip a
    // disabled choice. The answer is 0 in all cases.
    if (CheckInfo* c = InfoOf(group))
        for (auto& choice : c->items)
            if (Matches(*choice, name)) EnableWindow(choice->button, enable ? TRUE : FALSE);
    return 0;
}

void ZrSelectCheckBoxWidgetIndex2(ZrWidget group, int index, int notify)
{
    if (!group) {
        ZR_CB_NIL("ZrSelectCheckBoxWidgetIndex2");
        return;
    }
    CheckInfo* c = InfoOf(group);
    for (size_t i = 0; c && i < c->items.size(); i++) {
        Choice& choice = *c->items[i];
        // An index outside the group matches nothing and so unchecks all choices.
        const bool match = choice.index == index;
        SendMessageA(choice.button, BM_SETCHECK, match ? BST_CHECKED : BST_UNCHECKED, 0);
        if (match && notify) Notify(group, c, choice);
        c = InfoOf(group);
    }
}

void ZrSelectCheckBoxWidgetIndex(ZrWidget group, int index)
{
    if (!group) {
        ZR_CB_NIL("ZrSelectCheckBoxWidgetIndex");
        return;
    }
    ZrSelectCheckBoxWidgetIndex2(group, index, 1);
}

void ZrToggleCheckBoxWidget2(ZrWidget group, int notify)
{
    // A null or unknown group gives a null record, and the loop does not run.
    CheckInfo* c = InfoOf(group);
    for (size_t i = 0; c && i < c->items.size(); i++) {
        Choice& choice = *c->items[i];
        // This is the new state, not the present one: true when the button is unchecked now. With
        // notify set, the callback runs once for each choice.
        const bool checked = SendMessageA(choice.button, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
        SendMessageA(choice.button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (notify) Notify(group, c, choice);
        c = InfoOf(group);
    }
}

void ZrToggleCheckBoxWidget(ZrWidget group) { ZrToggleCheckBoxWidget2(group, 1); }

int ZrMoveCheckBoxSelection(ZrWidget group, int direction)
{
    CheckInfo* c = InfoOf(group);
    // Arrow keys reach this for check boxes too; only a radio group has a single selection to
    // move.
    if (!c || !c->exclusive || c->items.empty()) return 0;
    const int count = static_cast<int>(c->items.size());
    int current = 0;
    for (auto& choice : c->items)
        if (SendMessageA(choice->button, BM_GETCHECK, 0, 0)) current = choice->index;
    int next = current;
    do {
        // Adding count keeps the remainder from going negative: with three choices, moving left
        // from 0 gives (0 - 1 + 3) % 3 = 2. The loop passes over disabled and hidden buttons and
        // ends back at the current one if no other can be used.
        next = (next + (direction < 0 ? -1 : 1) + count) % count;
        HWND button = c->items[static_cast<size_t>(next)]->button;
        if (IsWindowEnabled(button) && IsWindowVisible(button)) break;
    } while (next != current);
    // Fetched before the selection changes, because the callback run by the next call may destroy
    // the group and leave c dangling.
    HWND target = c->items[static_cast<size_t>(next)]->button;
    ZrSelectCheckBoxWidgetIndex(group, next);
    SetFocus(target);
    return 1;
}
