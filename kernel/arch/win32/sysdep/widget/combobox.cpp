// Combo boxes and drop-down list boxes: the table of records, items, selection, sizing and the
// subclassed control procedure.
#include "kernel/arch/win32/sysdep/widget/combobox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/droplist.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"

// Keeps a record beside each Windows combo box, in a map keyed by window handle, and answers most
// questions about items from that record. Creation subclasses both the control and its dropped
// list, then files the record. From then on a user's choice arrives as WM_COMMAND and a program's
// choice through ZrSelectDropDownListBox, and both end in ZrApplySelectCB, which runs the
// callback. The control holds the current index and the record holds the strings, so the two must
// list the same items in the same order. WM_DESTROY drops the record, after which the functions
// treat the control as unknown.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/combobox");

namespace {

// One control's record, owned by gCombos. Entry i of labels and entry i of names describe item i
// of the control, so whatever changes one of the three must change the others. Copying is deleted
// because the destructor frees raw pointers, and a copy would free them twice.
struct ComboInfo {
    // The text last handed out by ZrGetComboBoxText. It lives here so that the caller gets a
    // pointer that outlasts the call.
    char* keptText = nullptr;
    strseq* labels = NewStrSeq(8);
    strseq* names = NewStrSeq(8);
    ZrComboBoxSelectCB select = nullptr;

    ComboInfo() = default;
    ComboInfo(const ComboInfo&) = delete;
    ComboInfo& operator=(const ComboInfo&) = delete;
    ~ComboInfo()
    {
        free(keptText);
        DeleteStrSeq(labels);
        DeleteStrSeq(names);
    }
};

// Exists while at least one control does.
std::unordered_map<HWND, std::unique_ptr<ComboInfo>>* gCombos;
// The procedure the controls had before subclassing, taken from the first one created and used for
// all of them. It stays set when the last control goes, unlike gCombos.
WNDPROC gComboProc;

// What WM_GETTEXT fills: at most 511 characters.
constexpr int kTextBufferSize = 512;
// The tooltip callback is told no buffer size, so this figure has to agree with the buffer its
// caller supplies.
constexpr int kToolTipBufferSize = 4000;

// Also serves as the test for whether a widget is a live combo box of this module: null, a foreign
// widget and a destroyed control all give null.
ComboInfo* InfoOf(ZrWidget control)
{
    if (!control || !gCombos) return nullptr;
    auto it = gCombos->find(ToHwnd(control));
    return it == gCombos->end() ? nullptr : it->second.get();
}

// The box whose dropped list Escape or Enter closed, until their character has come.
HWND gListClosedBy = nullptr;

// Runs on WM_DESTROY, before the class procedure sees that message. Erasing the record frees its
// strings, so text obtained from ZrGetComboBoxText ends here. The map goes with its last entry,
// and the next creation makes a new one.
void ComboDestroyed(HWND hwnd)
{
    if (gListClosedBy == hwnd) gListClosedBy = nullptr;
    if (gCombos) {
        gCombos->erase(hwnd);
        if (gCombos->empty()) {
            delete gCombos;
            gCombos = nullptr;
        }
    }
    ZrRemoveToolTipCallback(ToWidget(hwnd));
    ZrForgetWidgetCursor(ToWidget(hwnd));
    ZrDeleteChild(ToWidget(hwnd));
}

LRESULT ComboMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    switch (msg) {
    // The notification code is not looked at, so the callback may be run again for an item that
    // was already selected.
    case WM_COMMAND:
        // The dropped list reports every change of its selection to the control.
        ZrApplySelectCB(w);
        break;
    case WM_SETFOCUS:
        ZrNotePopupFocus(w);
        break;
    case WM_KEYDOWN:
        // Escape and Enter on the dropped list close the list, as in any Windows dialog; the
        // character they make next is not the dialog's Cancel or OK.
        if ((wParam == VK_ESCAPE || wParam == VK_RETURN) &&
            SendMessageA(hwnd, CB_GETDROPPEDSTATE, 0, 0))
            gListClosedBy = hwnd;
        // The key is offered to ZrControlKeyMessage whether or not the list is dropped. A nonzero
        // answer there keeps it from the class procedure.
        [[fallthrough]];
    case WM_KEYUP:
        if (ZrControlKeyMessage(w, msg, wParam, lParam)) return 0;
        break;
    case WM_CHAR:
        // 27 and 13 are the characters of Escape and Enter. The mark is cleared as the character
        // is swallowed, so one closing key costs one character: a second Escape finds the list
        // already closed, sets no mark, and its character goes on as usual.
        if (gListClosedBy == hwnd && (wParam == 27 || wParam == 13)) {
            gListClosedBy = nullptr;
            return 0;
        }
        if (ZrControlKeyMessage(w, msg, wParam, lParam)) return 0;
        break;
    case WM_DESTROY:
        ComboDestroyed(hwnd);
        break;
    }
    return CallWindowProcA(gComboProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return ComboMessage(hwnd, msg, wParam, lParam); });
}

// The dropped list's own procedure and its box, kept on the list under these names.
constexpr const char* kListProcProp = "zr-combo-list-proc";
constexpr const char* kListBoxProp = "zr-combo-list-box";

// Where the dropped list goes, as Windows places it (ZrDropPlace), cut to whole rows where it is
// shortened. Wine drops the list upwards by its full height, so that one that fits neither way
// lies over its own box and on past the screen's edge.
void PlaceDroppedList(HWND list, WINDOWPOS* pos)
{
    // Only a move that shows the list, or moves it while visible, is adjusted. Placement of a
    // hidden list passes unchanged.
    if ((pos->flags & SWP_NOMOVE) || !((pos->flags & SWP_SHOWWINDOW) || IsWindowVisible(list)))
        return;
    HWND box = static_cast<HWND>(GetPropA(list, kListBoxProp));
    RECT r = {}, own = {};
    if (!box || !GetWindowRect(box, &r)) return;
    GetWindowRect(list, &own);
    const bool sized = !(pos->flags & SWP_NOSIZE);
    // With SWP_NOSIZE set, cy carries no meaning, so the height is taken from the window as it
    // stands.
    int height = sized ? pos->cy : int(own.bottom - own.top);
    const ZrDropPlace place(pos->x, r.bottom, r.top, height);
    if (!place.Found()) return;
    if (place.Shortened()) {
        const int room = place.Room();
        const LRESULT row = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
        const int frame = 2 * GetSystemMetrics(SM_CYBORDER);
        // Rounds down to whole rows plus the two borders. With room 101, rows of 16 and a frame of
        // 2, (101 - 2) % 16 is 3, so the height becomes 98, which is six rows and the frame. Where
        // not even one row fits beyond the frame, or the row height is unknown, all the room is
        // used.
        height = row > 0 && room > row + frame ? room - (room - frame) % int(row) : room;
        pos->cy = height;
        // A move that did not size the list must now do so. Clearing SWP_NOSIZE puts cx into force
        // as well as cy, so the present width has to be filled in or the list would take whatever
        // cx held.
        if (!sized) {
            pos->cx = own.right - own.left;
            pos->flags &= ~SWP_NOSIZE;
        }
    }
    // Uses the height after shortening. Above the box, the top edge depends on the height, so this
    // cannot be worked out earlier.
    pos->y = place.Top(height);
    pos->x = place.Left((pos->flags & SWP_NOSIZE) ? int(own.right - own.left) : pos->cx);
}

// Finds the replaced procedure through a window property on each message. While that property is
// not set, messages get the default handling.
LRESULT CALLBACK ZrComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kListProcProp));
    if (!proc) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // The position is changed before the list's own procedure is called, so both it and Windows
    // work with the adjusted values.
    if (msg == WM_WINDOWPOSCHANGING && lParam)
        ZrGuardCallback<int>(0, [&] {
            PlaceDroppedList(hwnd, reinterpret_cast<WINDOWPOS*>(lParam));
            return 0;
        });
    // The last message the list gets. Window properties have to be removed before the window is
    // gone; proc was read beforehand, so the message can still be passed on below.
    if (msg == WM_NCDESTROY) {
        RemovePropA(hwnd, kListProcProp);
        RemovePropA(hwnd, kListBoxProp);
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    }
    return CallWindowProcA(proc, hwnd, msg, wParam, lParam);
}

// Width of the text in the control's own font; -1 when it cannot be measured.
int TextWidth(HDC dc, const char* text)
{
    // The caller must have selected the control's font into dc. In ZrAutoSizeComboBox a -1 never
    // beats widest, which starts at 0, so an unmeasurable label is passed over.
    SIZE size = {};
    if (!GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size)) return -1;
    return size.cx;
}

}  // namespace

// ---- Creation ----

ZrWidget ZrCreateDropDownListBox(ZrWidget parent, int x, int y, int width, int height,
                                 ZrComboBoxSelectCB select)
{
    return ZrCreateComboBoxWidget(parent, x, y, width, height, select);
}

ZrWidget ZrCreateComboBoxWidget(ZrWidget parent, int x, int y, int width, int height,
                                ZrComboBoxSelectCB select)
{
    // CBS_SORT is left out on purpose of the indices: a sorted control would reorder its items and
    // no longer match labels and names.
    DWORD style = CBS_DROPDOWNLIST | WS_CHILD | WS_VSCROLL;
    // Under a parent that ZrIsToolboxControl accepts, the control starts hidden and something else
    // has to show it.
    if (!ZrIsToolboxControl(parent)) style |= WS_VISIBLE;
    HWND hwnd =
        CreateWindowExA(0, "combobox", nullptr, style, x, y, width, height, ToHwnd(parent), nullptr,
                        reinterpret_cast<HINSTANCE>(ZrGetProgramInstance()), nullptr);
    if (!hwnd) return nullptr;
    ZrWidget control = ToWidget(hwnd);
    ZrPutChild(parent, control, "ComboBox", ZR_WK_COMBO_BOX);
    ZrSetSysFont(control, 0);
    // Messages sent during CreateWindowExA have already gone to the class procedure;
    // ZrComboBoxProc sees only those from here on.
    WNDPROC previous = ZrReplaceWndProc(hwnd, ZrComboBoxProc);
    if (!gComboProc) gComboProc = previous;
    auto info = std::make_unique<ComboInfo>();
    info->select = select;
    if (!gCombos) gCombos = new std::unordered_map<HWND, std::unique_ptr<ComboInfo>>(8);
    (*gCombos)[hwnd] = std::move(info);
    ZrSetToolTipCallback(control, ZrComboBoxToolTipCB);
    COMBOBOXINFO dropped = {};
    dropped.cbSize = sizeof dropped;
    // If the list's handle cannot be had, the control still works and its list is placed by
    // Windows alone.
    if (GetComboBoxInfo(hwnd, &dropped) && dropped.hwndList) {
        // The box is recorded first, so PlaceDroppedList can find it as soon as the list's new
        // procedure is in place.
        SetPropA(dropped.hwndList, kListBoxProp, hwnd);
        SetPropA(dropped.hwndList, kListProcProp,
                 reinterpret_cast<HANDLE>(ZrReplaceWndProc(dropped.hwndList, ZrComboListProc)));
    }
    return control;
}

// ---- Items ----

void ZrAppendDropDownListBox(ZrWidget box, const char* label, const char* name)
{
    if (!box) {
        ZR_NIL_PTR("ZrAppendDropDownListBox");
        return;
    }
    ZrAppendComboBox(box, label, name);
}

void ZrAppendComboBox(ZrWidget box, const char* label, const char* name)
{
    ComboInfo* info = InfoOf(box);
    // A null label is refused before anything is added; adding the name alone would shift all
    // later names against their labels.
    if (!info || !label) return;
    AppendStrSeq(info->labels, label);
    AppendStrSeq(info->names, name);
    SendMessageA(ToHwnd(box), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
}

void ZrClearDropDownListBox(ZrWidget box)
{
    if (!box) {
        ZR_NIL_PTR("ZrClearDropDownListBox");
        return;
    }
    ZrClearComboBox(box);
}

void ZrClearComboBox(ZrWidget box)
{
    if (!box) {
        ZR_NIL_PTR("ZrClearComboBox");
        return;
    }
    ComboInfo* info = InfoOf(box);
    if (!info) return;
    free(info->keptText);
    // Reset to null because the destructor and the next ZrGetComboBoxText both work on this
    // pointer again. Text handed out earlier is no longer valid after a clear. The select callback
    // is not run.
    info->keptText = nullptr;
    ClearStrSeq(info->labels);
    ClearStrSeq(info->names);
    SendMessageA(ToHwnd(box), CB_RESETCONTENT, 0, 0);
}

int ZrGetComboBoxCount(ZrWidget control)
{
    ComboInfo* info = InfoOf(control);
    return info ? CountSeq(info->labels) : 0;
}

int ZrIsMemberDropDownListBoxStr2(ZrWidget box, const char* name)
{
    if (!box || !name) {
        ZR_NIL_PTR("ZrIsMemberDropDownListBoxStr2");
        return 0;
    }
    ComboInfo* info = InfoOf(box);
    // Compares with the names, not with the labels the user sees.
    return info && IsInStrSeq(info->names, name) ? 1 : 0;
}

// ---- Selection ----

void ZrSelectDropDownListBox(ZrWidget box, int index)
{
    if (!box) {
        ZR_NIL_PTR("ZrSelectDropDownListBox");
        return;
    }
    if (!InfoOf(box)) return;
    // CB_SETCURSEL sends no notification, so the callback is run explicitly on the next line. An
    // index of -1 or past the end clears the selection, and ZrApplySelectCB then finds none and
    // does not call back.
    SendMessageA(ToHwnd(box), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ZrApplySelectCB(box);
}

void ZrSelectDropDownListBoxStr2(ZrWidget box, const char* name)
{
    if (!box || !name) {
        ZR_NIL_PTR("ZrSelectDropDownListBoxStr2");
        return;
    }
    ComboInfo* info = InfoOf(box);
    if (!info) return;
    // An index into names is also the control's index, so it can be used directly as the
    // selection.
    ZrSelectDropDownListBox(box, IndexOfStrSeq(info->names, name));
}

int ZrGetDropDownListBoxSelectionIndex(ZrWidget box)
{
    if (!box) {
        ZR_NIL_PTR("ZrGetDropDownListBoxSelectionIndex");
        return -1;
    }
    return ZrGetComboBoxSelectionIndex(box);
}

int ZrGetComboBoxSelectionIndex(ZrWidget control)
{
    if (!control) {
        ZR_NIL_PTR("ZrGetComboBoxSelectionIndex");
        return -1;
    }
    // An unknown control and a control with nothing selected both give -1; callers cannot tell
    // them apart.
    if (!InfoOf(control)) return -1;
    LRESULT index = SendMessageA(ToHwnd(control), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

const char* ZrGetDropDownListBoxSelection(ZrWidget box)
{
    if (!box) {
        ZR_NIL_PTR("ZrGetDropDownListBoxSelection");
        return nullptr;
    }
    return ZrGetComboBoxSelection(box);
}

const char* ZrGetComboBoxSelection(ZrWidget control)
{
    if (!control) {
        ZR_NIL_PTR("ZrGetComboBoxSelection");
        return nullptr;
    }
    ComboInfo* info = InfoOf(control);
    int index = ZrGetComboBoxSelectionIndex(control);
    // Reads the record's label, not the control's text, so the 511-character limit of
    // ZrGetComboBoxText does not apply.
    return info && index >= 0 ? GetStrSeq(info->labels, index) : nullptr;
}

const char* ZrGetDropDownListBoxSelection2(ZrWidget box)
{
    if (!box) {
        ZR_NIL_PTR("ZrGetDropDownListBoxSelection2");
        return nullptr;
    }
    return ZrGetComboBoxSelection2(box);
}

const char* ZrGetComboBoxSelection2(ZrWidget control)
{
    if (!control) {
        ZR_NIL_PTR("ZrGetComboBoxSelection2");
        return nullptr;
    }
    ComboInfo* info = InfoOf(control);
    int index = ZrGetComboBoxSelectionIndex(control);
    return info && index >= 0 ? GetStrSeq(info->names, index) : nullptr;
}

const char* ZrGetDropDownListBoxFromIndex2(ZrWidget box, int index)
{
    if (!box) {
        ZR_NIL_PTR("ZrGetDropDownListBoxFromIndex2");
        return nullptr;
    }
    return ZrGetComboBoxFromIndex2(box, index);
}

const char* ZrGetComboBoxFromIndex2(ZrWidget control, int index)
{
    if (!control) {
        ZR_NIL_PTR("ZrGetComboBoxFromIndex2");
        return nullptr;
    }
    ComboInfo* info = InfoOf(control);
    // Only the control is checked here; the index goes to GetStrSeq as given.
    return info ? GetStrSeq(info->names, index) : nullptr;
}

const char* ZrGetComboBoxText(ZrWidget control)
{
    if (!control) {
        ZR_NIL_PTR("ZrGetComboBoxText");
        return nullptr;
    }
    ComboInfo* info = InfoOf(control);
    if (!info) return nullptr;
    // Read whole, then cut into the fixed buffer so that a longer text is reported.
    HWND hwnd = ToHwnd(control);
    LRESULT length = SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
    // WM_GETTEXTLENGTH leaves out the terminating zero, while WM_GETTEXT counts it in the size it
    // is given, hence the extra one: five characters need a size of 6. A text of 600 is read in
    // full here and then cut to 511.
    std::string whole(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    SendMessageA(hwnd, WM_GETTEXT, whole.size(), reinterpret_cast<LPARAM>(whole.data()));
    char text[kTextBufferSize];
    mSafeStrCpy(text, whole.c_str());
    ReplaceStr(&info->keptText, text);
    return info->keptText;
}

void ZrApplySelectCB(ZrWidget control)
{
    if (!control) {
        ZR_NIL_PTR("ZrApplySelectCB");
        return;
    }
    ComboInfo* info = InfoOf(control);
    // No callback is made without a selection, so a select function never has to deal with an
    // empty control.
    if (!info || !info->select) return;
    LRESULT index = SendMessageA(ToHwnd(control), CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return;
    // Callback, name and text are all fetched before the call, and the record is not touched after
    // it.
    ZrComboBoxSelectCB select = info->select;
    const char* name = GetStrSeq(info->names, static_cast<int>(index));
    select(control, ZrGetComboBoxText(control), name);
}

// ---- Size ----

void ZrAutoSizeDropDownListBox(ZrWidget box, int minimumWidth)
{
    if (!box) {
        ZR_NIL_PTR("ZrAutoSizeDropDownListBox");
        return;
    }
    ZrAutoSizeComboBox(box, minimumWidth);
}

void ZrAutoSizeComboBox(ZrWidget control, int minimumWidth)
{
    if (!control) {
        ZR_NIL_PTR("ZrAutoSizeComboBox");
        return;
    }
    ComboInfo* info = InfoOf(control);
    HWND hwnd = ToHwnd(control);
    // No record means no device context, so one test covers both failures.
    HDC dc = info ? GetDC(hwnd) : nullptr;
    if (!dc) return;
    // A fresh device context carries the system font, and measuring with that would give wrong
    // widths. The previous font is put back before the release.
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (int i = 0; i < CountSeq(info->labels); i++) {
        int width = TextWidth(dc, GetStrSeq(info->labels, i));
        if (width > widest) widest = width;
    }
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    // The scroll bar metric leaves room for the drop button, and 12 pixels are added besides. A
    // widest label of 80 with a metric of 17 gives 109; a minimumWidth of 120 would raise that to
    // 120. An empty list gets 29 or the minimum.
    int width = widest + 12 + GetSystemMetrics(SM_CYHSCROLL);
    if (width < minimumWidth) width = minimumWidth;
    if (width != ZrGetWidgetWidth(control)) ZrSetWidgetWidth(control, width);
}

void ZrFitDropDownListBoxHeight(ZrWidget box)
{
    // The count is 0 for null or an unknown control, so those return here quietly, as does an
    // empty list.
    int count = ZrGetComboBoxCount(box);
    if (count < 1) return;
    LRESULT itemHeight = SendMessageA(ToHwnd(box), CB_GETITEMHEIGHT, 0, 0);
    if (itemHeight == CB_ERR) return;
    // The control's height includes its dropped list, so two rows are added to those of the items:
    // five items of 16 pixels give 16 * 7 = 112.
    ZrSetWidgetHeight(box, static_cast<double>(itemHeight) * (count + 2));
}

// ---- Tooltip ----

void ZrComboBoxToolTipCB(ZrWidget control, char* buffer, FontWord*, int32_t*, RectValue* rect,
                         int32_t* keepOnScreen, int32_t* avoidPointer, int32_t* useWindowFont)
{
    if (!control || !buffer || !rect || !keepOnScreen || !avoidPointer || !useWindowFont) {
        ZR_NIL_PTR("ZrComboBoxToolTipCB");
        return;
    }
    HWND hwnd = ToHwnd(control);
    // Each early return from here on leaves buffer and rect as they came. No tip is offered while
    // the list is dropped.
    if (!InfoOf(control) || SendMessageA(hwnd, CB_GETDROPPEDSTATE, 0, 0)) return;
    // The width left for text beside the drop button. For a control 120 wide and a metric of 17
    // this is 99: a pointer at x 105 is over the button and gets no tip, and a text 99 wide still
    // fits, while one of 100 gets the tip.
    const int avail = ZrGetWidgetWidth(control) - GetSystemMetrics(SM_CYHSCROLL) - 4;
    if (rect->x >= avail) return;
    const char* text = ZrGetComboBoxText(control);
    HDC dc = text ? GetDC(hwnd) : nullptr;
    if (!dc) return;
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
    const int width = TextWidth(dc, text);
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    if (width <= avail) return;
    // rect->x was the pointer's position until now, so it may be overwritten only after the test
    // above. The new rectangle starts one pixel inside the control.
    rect->x = 1;
    rect->y = 1;
    rect->height = static_cast<float>(ZrGetWidgetHeight(control) - 2);
    *keepOnScreen = 1;
    *avoidPointer = 0;
    *useWindowFont = 1;
    mSafeStrCpyN(buffer, kToolTipBufferSize, text);
}
