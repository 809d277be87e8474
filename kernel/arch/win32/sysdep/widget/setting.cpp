// Settings: a container with a caption and an item window of class zr-setting.
#include "kernel/arch/win32/sysdep/widget/setting.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"

// Shows a group of selectable items, as text or icons in a grid of equal cells, beside or below a
// caption. A record per setting, keyed by its container window, holds the items, the style bits
// and the select callback; the item window finds it through its parent. Mouse, keyboard and the
// select functions meet in SelectItem, which changes the state bits, asks for a repaint and may
// run the callback. Appending an item measures the cells again and resizes the item window, then
// the container. The record dies with the item window.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/setting");

namespace {

// State bits of an item. They are independent: an item can be selected, under the mouse and
// focused at once.
constexpr uint32_t kItemSelected = 1;
constexpr uint32_t kItemHot = 2;
constexpr uint32_t kItemFocus = 4;

constexpr int kItemTextPixels = 13;  // 11 points

// An item shows either its label or an icon: hasLabel is false when the label was given as # and a
// number, and iconId then holds that number. Lookups go by name, not by label.
struct SettingItem {
    std::string name;
    std::string label;
    bool hasLabel;
    std::string tip;
    bool hasTip;
    FontWord font;
    int32_t iconId;
    rgb background, text;
    uint32_t state;
};

struct SettingRecord {
    ZrWidget caption;
    HWND items;
    ZrSettingSelectCB select;
    std::vector<SettingItem> list;
    // The low bits under kSettingRowMask hold the row count; the others are the kSetting flags.
    uint32_t style;
};

// The press itself already selects the item, so the state from before it is kept here. The release
// needs it to tell a click that should deselect from one that has just selected.
struct PendingPress {
    ZrWidget setting;
    int index;
    bool wasSelected;
};

// Keyed by the container's handle, not the item window's. The map owns the records.
std::unordered_map<HWND, std::unique_ptr<SettingRecord>>* gSettings;
PendingPress gPress = {nullptr, -1, false};
bool gClassRegistered;

// Answers null for a null widget, for one that is not a setting and after ZrExitSettings; the
// callers test for it.
SettingRecord* RecordOf(ZrWidget setting)
{
    if (!setting || !gSettings) return nullptr;
    auto it = gSettings->find(ToHwnd(setting));
    return it == gSettings->end() ? nullptr : it->second.get();
}

bool Exclusive(const SettingRecord& r) { return r.style & kSettingExclusive; }

// The largest item sets the cell for the whole grid. A label adds 12 pixels to its text width and
// 9 to its height; an icon takes 24 by 24, which is 16 plus a margin of 4 on each side. Text of 30
// by 14 next to an icon gives 42 by 24. An empty list gives 0 by 0.
void CellSize(const SettingRecord& r, int* width, int* height)
{
    int w = 0, h = 0;
    HDC dc = GetDC(nullptr);
    for (const SettingItem& item : r.list) {
        if (item.hasLabel) {
            RectValue e = ScrnTextSurfaceDC(dc, kItemTextPixels, item.font, 0, item.label.c_str());
            w = std::max(w, int(e.width) + 12);
            h = std::max(h, int(e.height) + 9);
        } else if (item.iconId) {
            w = std::max(w, 24);
            h = std::max(h, 24);
        }
    }
    ReleaseDC(nullptr, dc);
    *width = w;
    *height = h;
}

// Items fill the grid row by row. With five items in two rows there are three columns, so index 4
// lies in column 1 of row 1. An unmeasured cell gives an empty rectangle, which callers recognise
// by right not exceeding left.
RECT ItemRect(const SettingRecord& r, int index, int cw, int ch)
{
    int columns, rows;
    ZrSettingGrid(int(r.list.size()), r.style, &columns, &rows);
    RECT rect = {0, 0, 0, 0};
    if (!columns || !rows || !cw || !ch) return rect;
    rect.left = cw * (index % columns);
    rect.top = ch * (index / columns);
    rect.right = rect.left + cw;
    rect.bottom = rect.top + ch;
    return rect;
}

int ItemAt(const SettingRecord& r, int x, int y)
{
    int cw, ch;
    CellSize(r, &cw, &ch);
    for (int i = 0; i < int(r.list.size()); i++) {
        RECT rect = ItemRect(r, i, cw, ch);
        // Both borders count as inside, so a point on the line shared by two neighbours belongs to
        // the one with the lower index.
        if (rect.right > rect.left && x >= rect.left && x <= rect.right && y >= rect.top &&
            y <= rect.bottom)
            return i;
    }
    return -1;
}

// Answers the first match, so of two items with the same name the later one cannot be reached by
// name. The -1 for an unknown name is passed straight to SelectItem, which refuses it.
int FindItem(const SettingRecord& r, const char* name)
{
    if (!name) return -1;
    for (int i = 0; i < int(r.list.size()); i++)
        if (r.list[i].name == name) return i;
    return -1;
}

// Selects or deselects one item and moves the focus mark to it. The callback runs only with notify
// set and when the item goes from unselected to selected; deselecting and selecting again are
// silent. The result is the callback's, or 0 when it did not run.
int SelectItem(ZrWidget setting, int index, int select, int notify)
{
    SettingRecord* r = RecordOf(setting);
    if (!r || index < 0 || index >= int(r->list.size())) return 0;
    // An exclusive setting's item is given up by selecting another one, not by deselecting it.
    if (!select && Exclusive(*r)) return 0;
    bool was = r->list[index].state & kItemSelected;
    for (SettingItem& item : r->list) {
        if (Exclusive(*r)) item.state &= ~kItemSelected;
        item.state &= ~kItemFocus;
    }
    SettingItem& item = r->list[index];
    item.state = (item.state & ~kItemSelected) | (select ? kItemSelected : 0) | kItemFocus;
    InvalidateRect(r->items, nullptr, TRUE);
    if (notify && !was && select && r->select) {
        // Copies, because the callback may append items or destroy the setting, and the item's own
        // strings would then be gone.
        std::string label = item.label, name = item.name;
        return r->select(setting, label.c_str(), name.c_str());
    }
    return 0;
}

// Not a pure query: when no item of a non-exclusive setting is focused, the first one becomes so.
// An exclusive setting answers -1 instead, as focus and selection go together there.
int FocusItem(SettingRecord& r)
{
    for (int i = 0; i < int(r.list.size()); i++)
        if (r.list[i].state & kItemFocus) return i;
    if (!Exclusive(r) && !r.list.empty()) {
        r.list[0].state |= kItemFocus;
        return 0;
    }
    return -1;
}

void MoveFocus(ZrWidget setting, int direction)
{
    SettingRecord* r = RecordOf(setting);
    if (!r || r->list.empty()) return;
    int n = int(r->list.size());
    int focus = FocusItem(*r);
    // Wraps at both ends; adding n keeps the sum from going negative. With four items, going back
    // from 0 gives (0 - 1 + 4) % 4 = 3. Without a focus the walk starts at the first or the last
    // item, by direction.
    int target = focus < 0 ? (direction > 0 ? 0 : n - 1) : (focus + direction + n) % n;
    // In an exclusive setting the arrow keys select as they move and so run the callback. In the
    // other kind they move the focus mark and leave the selection alone.
    if (Exclusive(*r)) {
        SelectItem(setting, target, 1, 1);
    } else {
        for (SettingItem& item : r->list) item.state &= ~kItemFocus;
        r->list[target].state |= kItemFocus;
        InvalidateRect(r->items, nullptr, TRUE);
    }
}

COLORREF Colour(rgb c, int systemColour)
{
    if (GetRgbKind(c) == RgbKindDefault) return GetSysColor(systemColour);
    return RGB(GetRgbRed(c), GetRgbGreen(c), GetRgbBlue(c));
}

// Draws left and top in one colour, then right and bottom in the other, going on from where the
// pen stopped; the order of the lines matters. A sunken edge swaps light and shadow. A second ring
// lies one pixel further in unless thin is set.
void Edge(HDC dc, RECT r, int sunken, int thin)
{
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW));
    for (int i = 0; i < (thin ? 1 : 2); i++) {
        HGDIOBJ old = SelectObject(dc, light);
        MoveToEx(dc, r.left + i, r.bottom - i, nullptr);
        LineTo(dc, r.left + i, r.top + i);
        LineTo(dc, r.right - i, r.top + i);
        SelectObject(dc, dark);
        LineTo(dc, r.right - i, r.bottom - i);
        LineTo(dc, r.left + i, r.bottom - i);
        // The old pen returns after each ring, so neither of the two is selected when they are
        // deleted.
        SelectObject(dc, old);
    }
    DeleteObject(light);
    DeleteObject(dark);
}

void Paint(HWND hwnd)
{
    SettingRecord* r = RecordOf(ToWidget(GetParent(hwnd)));
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a record: they validate the window, and without
    // them Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(hwnd, &ps);
    if (r) {
        bool enabled = IsWindowEnabled(hwnd);
        bool hotTrack = r->style & kSettingHotTrack, thin = r->style & kSettingThinEdge;
        int cw, ch;
        CellSize(*r, &cw, &ch);
        for (int i = 0; i < int(r->list.size()); i++) {
            const SettingItem& item = r->list[i];
            RECT rect = ItemRect(*r, i, cw, ch);
            if (rect.right <= rect.left) continue;
            bool selected = item.state & kItemSelected, hot = item.state & kItemHot;
            COLORREF bg = Colour(item.background, COLOR_BTNFACE);
            HBRUSH brush;
            RECT fill = rect;
            // The checker pattern marks a selected item. Under the mouse in a hot-tracking
            // setting, and when disabled, the item gets its plain background instead.
            if (selected && enabled && !(hotTrack && hot)) {
                COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
                brush = ZrCreateCheckerBrush(
                    MakeRgb(GetRValue(bg), GetGValue(bg), GetBValue(bg)),
                    MakeRgb(GetRValue(light), GetGValue(light), GetBValue(light)));
                if (hotTrack) InflateRect(&fill, 0, -1);
            } else {
                brush = CreateSolidBrush(bg);
            }
            if (brush) {
                FillRect(dc, &fill, brush);
                DeleteObject(brush);
            }
            if (!item.hasLabel && item.iconId) {
                // Three icons with consecutive numbers belong to an item: for "#100", 100 is drawn
                // when disabled, 101 under the mouse and 102 otherwise.
                int id = enabled ? item.iconId + (hot ? 1 : 2) : item.iconId;
                // LR_SHARED leaves the icon to the system, so it is not destroyed here and may be
                // loaded at each repaint.
                HICON icon =
                    static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                                  IMAGE_ICON, 16, 16, LR_SHARED));
                if (icon)
                    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0,
                               rect.left + 4, rect.top + 4, 16, 16,
                               DST_ICON | (enabled ? 0 : DSS_DISABLED));
            } else if (item.hasLabel && !item.label.empty()) {
                HFONT font = ZrCreateFont(item.font, kItemTextPixels, 0, 0);
                HGDIOBJ old = SelectObject(dc, font);
                SetBkMode(dc, TRANSPARENT);
                SetTextAlign(dc, TA_CENTER | TA_TOP);
                SIZE size;
                GetTextExtentPoint32A(dc, item.label.c_str(), int(item.label.size()), &size);
                // With TA_CENTER, x is the middle of the text, not its left end. TA_TOP makes y
                // the upper edge, so half the text height is taken off: in a cell 23 high at top
                // 0, text 14 high starts at 11 - 7 = 4.
                int x = rect.left + (rect.right - rect.left) / 2;
                int y = rect.top + (rect.bottom - rect.top) / 2 - size.cy / 2;
                // Disabled text is drawn twice, light and one pixel down and right, then in shadow
                // colour over it, for an engraved look.
                if (!enabled) {
                    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
                    TextOutA(dc, x + 1, y + 1, item.label.c_str(), int(item.label.size()));
                    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
                } else {
                    SetTextColor(dc, Colour(item.text, COLOR_BTNTEXT));
                }
                TextOutA(dc, x, y, item.label.c_str(), int(item.label.size()));
                SelectObject(dc, old);
                DeleteObject(font);
            }
            // The cell's right and bottom belong to the next cell, so the lines are drawn one
            // pixel before them.
            RECT edge = {rect.left, rect.top, rect.right - 1, rect.bottom - 1};
            if (selected) {
                RECT e = edge;
                if (hotTrack) InflateRect(&e, 0, -1);
                Edge(dc, e, 1, thin);
            } else if (!hotTrack || hot) {
                Edge(dc, edge, 0, thin);
            }
            if (!(r->style & kSettingNoFocus) && (item.state & kItemFocus) && GetFocus() == hwnd) {
                RECT f = edge;
                int inset = hotTrack ? 1 : 2;
                InflateRect(&f, -inset, -inset);
                f.left += 1;
                DrawFocusRect(dc, &f);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

// Keeps at most one item marked as under the mouse; -1 clears the mark. The repaint skips the
// background erase because Paint fills the cells itself, which avoids flicker.
void SetHot(SettingRecord& r, int index)
{
    for (SettingItem& item : r.list) item.state &= ~kItemHot;
    if (index >= 0) r.list[index].state |= kItemHot;
    if (r.style & kSettingHotTrack) InvalidateRect(r.items, nullptr, FALSE);
}

// The rectangle comes in with the mouse position in the item window and goes back 20 pixels lower,
// so that the tip does not cover the item. Without an item or a tip there, text and rectangle stay
// as they were.
void TipText(ZrWidget window, char* text, FontWord*, int32_t*, RectValue* rect, int32_t*, int32_t*,
             int32_t*)
{
    SettingRecord* r = RecordOf(ToWidget(GetParent(ToHwnd(window))));
    if (!r || !rect) return;
    int i = ItemAt(*r, int(rect->x), int(rect->y));
    if (i < 0 || !r->list[i].hasTip) return;
    mSafeStrCpyAt(kZrSourceName, __LINE__, text, kToolTipTextSize, r->list[i].tip.c_str());
    rect->y += 20;
}

// Most cases end in DefWindowProcA as well; those that return early have fully answered the
// message. The record is looked up anew for each message, as it may have gone since the last one.
LRESULT ItemMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    ZrWidget setting = ToWidget(GetParent(hwnd));
    SettingRecord* r = RecordOf(setting);
    int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (msg) {
    case WM_DESTROY:
        // This frees the record that r points to, so nothing after it in this case may use r. The
        // pending press is dropped too, since a new container could get the same handle.
        if (gSettings) gSettings->erase(GetParent(hwnd));
        if (gPress.setting == setting) gPress = {nullptr, -1, false};
        ZrForgetWidgetCursor(w);
        ZrDeleteChild(w);
        ZrRemoveToolTipCallback(w);
        break;
    case WM_SETFOCUS:
        if (r && !(r->style & kSettingNoFocus)) {
            ZrNotePopupFocus(setting);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        break;
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_SETCURSOR:
        if (ZrRestoreWidgetCursor(w, LOWORD(lParam)) == 1) return TRUE;
        break;
    case WM_KEYDOWN:
        ZrNoteModifierKey(w, int(wParam), lParam, 1);
        if (wParam == VK_RIGHT || wParam == VK_DOWN)
            MoveFocus(setting, 1);
        else if (wParam == VK_LEFT || wParam == VK_UP)
            MoveFocus(setting, -1);
        else if (wParam == VK_SPACE && r && !Exclusive(*r)) {
            for (int i = 0; i < int(r->list.size()); i++)
                if (r->list[i].state & kItemFocus) {
                    SelectItem(setting, i, 1, 1);
                    break;
                }
        }
        break;
    case WM_KEYUP:
        ZrNoteModifierKey(w, int(wParam), lParam, 0);
        break;
    case WM_CHAR:
        if (ZrDialogKey(w, int(wParam))) return 0;
        break;
    case WM_LBUTTONDOWN:
        ZrSetWidgetFocus(w);
        if (r) {
            int i = ItemAt(*r, x, y);
            if (i >= 0) {
                // Noted before SelectItem, which overwrites the selected bit and may run a
                // callback.
                gPress = {setting, i, (r->list[i].state & kItemSelected) != 0};
                SelectItem(setting, i, 1, 1);
            }
        }
        break;
    case WM_LBUTTONUP:
        ZrSetWidgetFocus(w);
        if (r) {
            int i = ItemAt(*r, x, y);
            // A click deselects only when press and release hit the same item and it was selected
            // before the press. On an unselected item the press selects and wasSelected is false,
            // so the release leaves it; the next click finds wasSelected true and deselects it.
            if (i >= 0 && gPress.setting == setting && gPress.index == i && !Exclusive(*r) &&
                gPress.wasSelected)
                SelectItem(setting, i, 0, 1);
        }
        // Cleared wherever the button came up, so an old press cannot pair with a later release.
        gPress = {nullptr, -1, false};
        break;
    case WM_MOUSEMOVE:
        if (r) {
            int i = ItemAt(*r, x, y);
            // Acts on entering an item, not at each move. TrackMouseEvent asks for a single
            // WM_MOUSELEAVE and has to be called again after one was delivered; leaving clears the
            // mark, so the next entry does that.
            if (i >= 0 && !(r->list[i].state & kItemHot)) {
                SetHot(*r, i);
                TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
                TrackMouseEvent(&track);
            }
        }
        break;
    case WM_MOUSELEAVE:
        if (r) SetHot(*r, -1);
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrSettingWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return ItemMessage(hwnd, msg, wParam, lParam); });
}

}  // namespace

// Makes a two by two pattern in which a and b alternate in both directions. The caller deletes the
// brush; it is null when creation failed.
HBRUSH ZrCreateCheckerBrush(rgb a, rgb b)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = 2;
    info.header.biHeight = 2;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    // RGBQUAD stores blue first. Bit 0 of the pattern picks a and bit 1 picks b.
    info.colours[0] = {BYTE(GetRgbBlue(a)), BYTE(GetRgbGreen(a)), BYTE(GetRgbRed(a)), 0};
    info.colours[1] = {BYTE(GetRgbBlue(b)), BYTE(GetRgbGreen(b)), BYTE(GetRgbRed(b)), 0};
    // Rows are padded to 32 bits: bottom row 01, top row 10.
    static const uint32_t bits[2] = {0x40, 0x80};
    // CreateDIBPatternBrushPt wants header, colour table and pixels in one block of memory, so
    // they are copied together.
    BYTE packed[sizeof info + sizeof bits];
    memcpy(packed, &info, sizeof info);
    memcpy(packed + sizeof info, bits, sizeof bits);
    return CreateDIBPatternBrushPt(packed, DIB_RGB_COLORS);
}

// The row count is fixed and the columns grow: seven items in three rows need (7 + 2) / 3 = 3
// columns. One-column settings do the reverse and ignore the stored row count. Neither result is
// ever below 1, so ItemRect can divide by the columns.
void ZrSettingGrid(int itemCount, uint32_t style, int* columns, int* rows)
{
    int rowCount = std::max<int>(1, style & kSettingRowMask);
    if (style & kSettingOneColumn) {
        *columns = 1;
        *rows = std::max(itemCount, 1);
    } else {
        *columns = itemCount <= 0 ? 1 : (itemCount + rowCount - 1) / rowCount;
        *rows = rowCount;
    }
}

// Reads the digits after # up to the first other character: "#120" gives 120 and "#12a" gives 12.
// A lone # gives 0, meaning no icon, whereas -1 means that the label is ordinary text. A null
// label also counts as text.
int ZrSettingIconId(const char* label)
{
    if (!label || label[0] != '#') return -1;
    int id = 0;
    for (const char* p = label + 1; isdigit(static_cast<unsigned char>(*p)); p++) {
        // Stops before the next digit could overflow: the largest id let through is 214748363, and
        // with a 9 appended it becomes 2147483639, still within int32_t.
        if (id > (INT32_MAX - 9) / 10) break;
        id = id * 10 + (*p - '0');
    }
    return id;
}

void ZrInitSettings()
{
    if (!gSettings) gSettings = new std::unordered_map<HWND, std::unique_ptr<SettingRecord>>;
}

// Frees the records while windows may still exist; their messages then find none and the handlers
// do without.
void ZrExitSettings()
{
    delete gSettings;
    gSettings = nullptr;
}

ZrWidget ZrCreateSetting(ZrWidget parent, int x, int y, const char* caption, int exclusive,
                         int oneColumn, int captionOnTop, int rows, ZrSettingSelectCB select)
{
    return ZrCreateSettingFont(parent, x, y, caption, exclusive, oneColumn, captionOnTop, rows,
                               select, MakeFont(4, 0, 0), 11);
}

// Builds the container, the caption and the item window, and returns the container, which is the
// handle the other functions take. The sizes of 10 are placeholders until the layout. An empty
// setting has no cell size, so its item window keeps 10 by 10 until the first item is appended.
ZrWidget ZrCreateSettingFont(ZrWidget parent, int x, int y, const char* caption, int exclusive,
                             int oneColumn, int captionOnTop, int rows, ZrSettingSelectCB select,
                             FontWord captionFont, double captionSize)
{
    if (!gClassRegistered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ZrSettingWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "zr-setting";
        RegisterClassExA(&wc);
        gClassRegistered = true;
    }
    ZrWidget container =
        ZrCreateContainerWidget(parent, nullptr, x, y, 10, 10, ZR_WK_SETTING, nullptr);
    if (!container) return nullptr;
    ZrWidget label = ZrCreateFontFittedMessage(container, 0, 0, caption ? caption : "", captionFont,
                                               captionSize, nullptr);
    DWORD style = WS_CHILD | (ZrIsToolboxControl(parent) ? 0 : WS_VISIBLE);
    ZrInitSettings();
    auto record = std::make_unique<SettingRecord>();
    record->caption = label;
    record->select = select;
    // Limited to 1 to 255 so that the count stays within the low bits of the style and does not
    // spill into the flags.
    int rowCount = (rows <= 0 || oneColumn) ? 1 : std::min(rows, 255);
    record->style = uint32_t(rowCount) | (exclusive ? kSettingExclusive : 0) |
                    (oneColumn ? kSettingOneColumn : 0) |
                    (captionOnTop ? kSettingCaptionOnTop : 0) | kSettingThinEdge;
    // Taken before the move, which leaves record empty. The record enters the map before the item
    // window is created, so the messages sent during creation already find it.
    SettingRecord* r = record.get();
    (*gSettings)[ToHwnd(container)] = std::move(record);
    r->items = CreateWindowExA(0, "zr-setting", nullptr, style, 0, 0, 10, 10, ToHwnd(container),
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    ZrPutChild(container, ToWidget(r->items), "Setting", ZR_WK_INNER);
    ZrLayoutSetting(container);
    ZrSetToolTipCallback(ToWidget(r->items), &TipText);
    return container;
}

// Answers 0 for an unknown setting or a null name, otherwise what the layout answers. A name
// already in use is not refused. A null label gives an empty text item, not an icon.
int ZrAppendSetting(ZrWidget setting, const char* label, const char* name, const char* tip)
{
    SettingRecord* r = RecordOf(setting);
    if (!r || !name) return 0;
    SettingItem item;
    item.name = name;
    int icon = ZrSettingIconId(label);
    item.hasLabel = icon < 0;
    item.label = item.hasLabel && label ? label : "";
    item.iconId = icon < 0 ? 0 : icon;
    item.hasTip = tip != nullptr;
    if (tip) {
        // The tooltip buffer holds one character less than its size.
        item.tip = tip;
        // Cut here, once and with a report, so that TipText can later copy it whole into its
        // buffer with the closing zero.
        if (item.tip.size() >= kToolTipTextSize) {
            ZR_ERROR("ERROR", "tip text of setting item \"%s\" cut to %d characters", name,
                     kToolTipTextSize - 1);
            item.tip.resize(kToolTipTextSize - 1);
        }
    }
    item.font = MakeFont(4, 0, 0);
    item.background = MakeRgbKind(RgbKindDefault);
    item.text = MakeRgbKind(RgbKindDefault);
    item.state = 0;
    r->list.push_back(std::move(item));
    // The new label may widen the cells of all items, so the whole setting is laid out again.
    return ZrLayoutSetting(setting);
}

int ZrAppendSettingPlain(ZrWidget setting, const char* label, const char* name)
{
    return ZrAppendSetting(setting, label, name, nullptr);
}

// Fits the item window to the grid: three cells of 42 by 23 in one row give 126 by 23. Answers 1
// when it did so and 0 when there was nothing to measure; the caption is placed in either case.
int ZrLayoutSetting(ZrWidget setting)
{
    SettingRecord* r = RecordOf(setting);
    if (!r) return 0;
    int columns, rows, cw, ch;
    ZrSettingGrid(int(r->list.size()), r->style, &columns, &rows);
    CellSize(*r, &cw, &ch);
    int applied = 0;
    if (r->items && columns && rows && cw && ch) {
        SetWindowPos(r->items, nullptr, 0, 0, columns * cw, rows * ch,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        applied = 1;
    }
    ZrPlaceSettingCaption(setting);
    return applied;
}

// Places the item window by the caption and fits the container around both. With a caption of 50
// by 14 and items of 126 by 23, the items start at x 53 and the container is 179 by 23; with the
// caption on top they start at y 14 and it is 126 by 37. A caption of width 0 takes no room. It
// reads the item window's current size, so that must be set first.
void ZrPlaceSettingCaption(ZrWidget setting)
{
    SettingRecord* r = RecordOf(setting);
    if (!r) return;
    int c = r->caption ? ZrGetWidgetWidth(r->caption) : 0;
    int d = r->caption ? ZrGetWidgetHeight(r->caption) : 0;
    bool onTop = r->style & kSettingCaptionOnTop;
    if (r->caption) ZrSetWidgetPos(r->caption, 0, onTop ? 0 : 4);
    ZrWidget items = ToWidget(r->items);
    if (onTop && c)
        ZrSetWidgetPos(items, 0, d);
    else if (c)
        ZrSetWidgetPos(items, c + 3, 0);
    else
        ZrSetWidgetPos(items, 0, 0);
    int width = ZrGetWidgetWidth(items), height = ZrGetWidgetHeight(items);
    if (c && onTop) {
        width = std::max(width, c);
        height += d;
    } else if (c) {
        width += c + 3;
    }
    SetWindowPos(ToHwnd(setting), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Answers the select callback's result; an unknown name, or an item already selected, gives 0 as
// well.
int ZrSelectSettingStr(ZrWidget setting, const char* name)
{
    SettingRecord* r = RecordOf(setting);
    return r ? SelectItem(setting, FindItem(*r, name), 1, 1) : 0;
}

// For setting the state from the program: notify is 0, so the select callback does not run.
void ZrSelectSettingStrQuiet(ZrWidget setting, const char* name)
{
    if (SettingRecord* r = RecordOf(setting)) SelectItem(setting, FindItem(*r, name), 1, 0);
}

void ZrSelectSettingIndex(ZrWidget setting, int index) { SelectItem(setting, index, 1, 1); }

// Works on the bits directly because SelectItem refuses to deselect in an exclusive setting. The
// callback does not run and the focus mark stays.
void ZrClearSetting(ZrWidget setting)
{
    SettingRecord* r = RecordOf(setting);
    if (!r) return;
    bool changed = false;
    for (SettingItem& item : r->list)
        if (item.state & kItemSelected) {
            item.state &= ~kItemSelected;
            changed = true;
        }
    if (changed) InvalidateRect(r->items, nullptr, TRUE);
}

// Answers the selected item's name, or an empty string when none is selected. The pointer leads
// into the item itself, so it must be copied before an item is appended or the setting is
// destroyed.
const char* ZrGetSettingSelectLabel(ZrWidget setting)
{
    static const char kNone[] = "";
    SettingRecord* r = RecordOf(setting);
    if (!r) return kNone;
    // Several items may be selected here, so there is no single answer. The empty string comes
    // back in any case, the message only for developers.
    if (!Exclusive(*r)) {
        if (IsDeveloper()) {
            const char* key = ZrGetWidgetKey(setting);
            ZR_ERROR("ERROR",
                     "ZrGetSettingSelectLabel may only be used with exclusive settings. widget "
                     "%#x (%s)",
                     unsigned(reinterpret_cast<uintptr_t>(setting)), key ? key : "");
        }
        return kNone;
    }
    for (const SettingItem& item : r->list)
        if (item.state & kItemSelected) return item.name.c_str();
    return kNone;
}

int ZrIsMemberSettingStr(ZrWidget setting, const char* name)
{
    SettingRecord* r = RecordOf(setting);
    return r && FindItem(*r, name) >= 0;
}

int ZrIsSelectedSettingStr(ZrWidget setting, const char* name)
{
    SettingRecord* r = RecordOf(setting);
    int i = r ? FindItem(*r, name) : -1;
    return i >= 0 && (r->list[i].state & kItemSelected);
}

int ZrIsSettingIndex(ZrWidget setting, int index)
{
    SettingRecord* r = RecordOf(setting);
    return r && index >= 0 && index < int(r->list.size());
}

int ZrCountSetting(ZrWidget setting)
{
    SettingRecord* r = RecordOf(setting);
    return r ? int(r->list.size()) : 0;
}

namespace {
// Changes the bit without asking for a repaint, so a new look shows when the item window is next
// painted.
void PutStyle(ZrWidget setting, uint32_t bit, int flag)
{
    if (SettingRecord* r = RecordOf(setting)) r->style = flag ? r->style | bit : r->style & ~bit;
}
int HasStyle(ZrWidget setting, uint32_t bit)
{
    SettingRecord* r = RecordOf(setting);
    return r && (r->style & bit);
}
}  // namespace

void ZrSetSettingNoFocus(ZrWidget setting, int flag) { PutStyle(setting, kSettingNoFocus, flag); }
void ZrSetSettingHotTrack(ZrWidget setting, int flag) { PutStyle(setting, kSettingHotTrack, flag); }
// The thin edge is on from creation; a flag of 0 gives the edge two pixels wide.
void ZrSetSettingThinEdge(ZrWidget setting, int flag) { PutStyle(setting, kSettingThinEdge, flag); }
int ZrIsSettingNoFocus(ZrWidget setting) { return HasStyle(setting, kSettingNoFocus); }
int ZrIsSettingHotTrack(ZrWidget setting) { return HasStyle(setting, kSettingHotTrack); }
int ZrIsSettingThinEdge(ZrWidget setting) { return HasStyle(setting, kSettingThinEdge); }

ZrWidget ZrGetSettingItemWindow(ZrWidget setting)
{
    SettingRecord* r = RecordOf(setting);
    return r ? ToWidget(r->items) : nullptr;
}

// The whole word, row count included; 0 means that the widget is no setting, since an existing one
// has a row count of at least 1.
uint32_t ZrGetSettingStyle(ZrWidget setting)
{
    SettingRecord* r = RecordOf(setting);
    return r ? r->style : 0;
}

void ZrGetSettingCell(ZrWidget setting, int* width, int* height)
{
    *width = *height = 0;
    // The size is measured anew from the current items. For an unknown setting the zeros set above
    // stand.
    if (SettingRecord* r = RecordOf(setting)) CellSize(*r, width, height);
}
