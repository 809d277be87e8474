// Text fields: the table of TextFieldInfo records, building and laying out fields, their text and
// the subclassed edit control and field procedures.
#include "kernel/arch/win32/sysdep/widget/textfield.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/gdicache.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/txtfield");

// Reports under this module's own source name, once per site.

namespace {

struct FieldRecord {
    TextFieldInfo info {};
    ~FieldRecord()
    {
        free(info.keptText);
        ReleaseCachedFont(info.font, info.pixelSize);
        ZrUnregisterSecretText(this);
    }
};

std::unordered_map<HWND, std::unique_ptr<FieldRecord>>* gFields;
WNDPROC gEditProc;
WNDPROC gFieldProc;

FieldRecord* RecordOf(ZrWidget field)
{
    if (!field || !gFields) return nullptr;
    auto it = gFields->find(ToHwnd(field));
    return it == gFields->end() ? nullptr : it->second.get();
}

bool IsFieldKind(int32_t kind)
{
    return kind == ZR_WK_TXT_FIELD || kind == ZR_WK_NUM_FIELD ||
           kind == ZR_WK_MULTI_LINE_TXT_FIELD || kind == ZR_WK_DIST_FIELD;
}

bool IsSingleLine(ZrWidget field)
{
    int32_t kind = ZrGetWidgetKind(field);
    return kind == ZR_WK_TXT_FIELD || kind == ZR_WK_NUM_FIELD || kind == ZR_WK_DIST_FIELD;
}

void LayoutTextField(ZrWidget field, int x)
{
    TextFieldInfo& info = RecordOf(field)->info;
    int lw = ZrGetWidgetWidth(info.label), lh = ZrGetWidgetHeight(info.label);
    const bool hasLabel = lw != 0;
    ZrSetWidgetPos(info.label, 0, info.labelAbove ? 0 : 3);
    if (!info.labelAbove && hasLabel) lw += 3;
    int ex = 3, ey = 3;
    if (hasLabel) {
        if (info.labelAbove)
            ey += lh;
        else
            ex += lw;
    }
    ZrSetWidgetPos(info.edit, ex, ey);
    RECT r = {};
    GetWindowRect(ToHwnd(info.edit), &r);
    int width = (r.right - r.left) + 6, height = (r.bottom - r.top) + 6;
    if (hasLabel) {
        if (info.labelAbove) {
            width = std::max(width, lw);
            height += lh;
        } else {
            width += lw;
        }
    }
    int fx = info.editAnchored ? x - lw : ZrGetWidgetX(field);
    ZrSetWidgetRect(
        field, RectValue {double(fx), double(ZrGetWidgetY(field)), float(width), float(height)});
}

void NoteSecret(FieldRecord* record, const char* text)
{
    if (!record->info.textVisible) ZrRegisterSecretText(record, text);
}

void PaintFrame(HWND field, HWND edit)
{
    FieldRecord* record = RecordOf(ToWidget(field));
    if (!record) return;
    const TextFieldInfo& info = record->info;
    RECT client = {}, editWin = {}, fieldWin = {};
    GetClientRect(edit, &client);
    GetWindowRect(edit, &editWin);
    GetWindowRect(field, &fieldWin);
    RECT r = client;
    OffsetRect(&r, editWin.left - fieldWin.left, editWin.top - fieldWin.top);
    r.right -= 1;
    r.bottom -= 1;
    const bool active = IsWindowEnabled(field) && !(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    HDC dc = GetDC(field);
    HPEN ring = CreatePen(PS_SOLID, 1, GetSysColor(active ? COLOR_WINDOW : COLOR_BTNFACE));
    HGDIOBJ oldPen = SelectObject(dc, ring);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left - 1, r.top - 1, r.right + 2, r.bottom + 2);
    if (info.vScroll) r.right += GetSystemMetrics(SM_CXVSCROLL);
    if (info.hScroll) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
    HPEN shadow = nullptr, highlight = nullptr;
    if (!info.noFrame && info.flatFrame) {
        InflateRect(&r, 1, 1);
        shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        SelectObject(dc, shadow);
        POINT line[] = {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right, r.top}};
        Polyline(dc, line, 3);
        if (!active) {
            highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            SelectObject(dc, highlight);
            POINT rest[] = {{r.right, r.top}, {r.right, r.bottom}, {r.left - 1, r.bottom}};
            Polyline(dc, rest, 3);
        }
    } else if (!info.noFrame) {
        InflateRect(&r, 2, 2);
        r.right += 1;
        r.bottom += 1;
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(ring);
    if (shadow) DeleteObject(shadow);
    if (highlight) DeleteObject(highlight);
    ReleaseDC(field, dc);
}

int RepaintAfterChange(ZrWidget field, HWND edit)
{
    int ran = ZrApplyTextFieldChangeCB(field);
    if (ran) ZrRepaintTextField(ToWidget(edit));
    return ran;
}

LRESULT EditMessage(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND fieldHwnd = GetParent(edit);
    if (!fieldHwnd) return CallWindowProcA(gEditProc, edit, msg, wParam, lParam);
    ZrWidget field = ToWidget(fieldHwnd), w = ToWidget(edit);
    auto standard = [&] { return CallWindowProcA(gEditProc, edit, msg, wParam, lParam); };
    const bool single = IsSingleLine(field);
    switch (msg) {
    case WM_CHAR:
        switch (wParam) {
        case 9:
        case 13:
            if (single) {
                ZrApplyTextFieldAcceptCB(field);
                ZrRepaintTextField(w);
                return ZrDialogKey(w, static_cast<int>(wParam)) ? 0 : standard();
            }
            if (wParam == 9) return ZrDialogKey(w, 9) ? 0 : standard();
            {
                LRESULT answer = standard();
                RepaintAfterChange(field, edit);
                return answer;
            }
        case 27:
            return ZrDialogKey(w, 27) ? 0 : standard();
        default: {
            if (FieldRecord* record = RecordOf(field)) record->info.acceptRunning = 0;
            LRESULT answer = standard();
            RepaintAfterChange(field, edit);
            return ZrDialogKey(w, static_cast<int>(wParam)) ? 0 : answer;
        }
        }
    case WM_KEYDOWN: {
        ZrNoteModifierKey(w, static_cast<int>(wParam), lParam, 1);
        LRESULT answer = standard();
        if (wParam == VK_DELETE) RepaintAfterChange(field, edit);
        return answer;
    }
    case WM_KEYUP: {
        ZrNoteModifierKey(w, static_cast<int>(wParam), lParam, 0);
        LRESULT answer = standard();
        ZrRepaintTextField(w);
        return answer;
    }
    case WM_SETFOCUS:
        if (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) {
            ZrRestorePopupFocus(w);
            return 0;
        }
        if (ZrApplyTextFieldFocusCB(field)) {
            ZrNotePopupFocus(w);
            if (single) SendMessageA(edit, EM_SETSEL, 0, -1);
            ZrRepaintTextField(w);
        }
        return standard();
    case WM_KILLFOCUS: {
        ZrApplyTextFieldAcceptCB(field);
        LRESULT answer = standard();
        // A value wider than the field is read from its start once the user has left it.
        if (single && IsWindow(edit)) {
            SendMessageA(edit, EM_SETSEL, 0, 0);
            SendMessageA(edit, EM_SCROLLCARET, 0, 0);
        }
        ZrRepaintTextField(w);
        return answer;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        LRESULT limit = SendMessageA(edit, EM_GETLIMITTEXT, 0, 0);
        if (text && limit <= 32766 && strlen(text) > static_cast<size_t>(limit)) {
            std::string cut(text, static_cast<size_t>(limit));
            return CallWindowProcA(gEditProc, edit, msg, wParam,
                                   reinterpret_cast<LPARAM>(cut.c_str()));
        }
        return standard();
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        LRESULT answer = standard();
        ZrRepaintTextField(w);
        return answer;
    }
    case WM_LBUTTONDBLCLK: {
        LRESULT answer = standard();
        if (single) SendMessageA(edit, EM_SETSEL, 0, -1);
        ZrRepaintTextField(w);
        return answer;
    }
    case WM_PASTE: {
        LRESULT answer = standard();
        RepaintAfterChange(field, edit);
        return answer;
    }
    case WM_SETCURSOR: {
        if (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) return 0;
        POINT p = {};
        GetCursorPos(&p);
        ScreenToClient(edit, &p);
        RECT r = {};
        GetClientRect(edit, &r);
        SetCursor(LoadCursorA(nullptr,
                              reinterpret_cast<LPCSTR>(PtInRect(&r, p) ? IDC_IBEAM : IDC_ARROW)));
        return 1;
    }
    case WM_CTLCOLOREDIT: {
        FieldRecord* record = RecordOf(field);
        HDC dc = reinterpret_cast<HDC>(wParam);
        rgb colour = record ? record->info.textColor : (5u << 24);
        SetTextColor(dc,
                     GetRgbKind(colour) == 5 ? GetSysColor(COLOR_WINDOWTEXT) : (colour & 0xFFFFFF));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return COLOR_WINDOW + 1;
    }
    case WM_DESTROY:
        ZrDeleteFromPxPool(field);
        if (gFields) gFields->erase(fieldHwnd);
        ZrForgetWidgetCursor(w);
        ZrDeleteChild(w);
        ZrRemoveToolTipCallback(w);
        return standard();
    }
    return standard();
}

LRESULT FieldMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    FieldRecord* record = RecordOf(ToWidget(hwnd));
    switch (msg) {
    case WM_SETFOCUS:
        if (record) ZrSetWidgetFocus(record->info.edit);
        break;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_PAINT: {
        LRESULT answer = CallWindowProcA(gFieldProc, hwnd, msg, wParam, lParam);
        if (record) PaintFrame(hwnd, ToHwnd(record->info.edit));
        return answer;
    }
    }
    return CallWindowProcA(gFieldProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrTextFieldEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return EditMessage(hwnd, msg, wParam, lParam); });
}

LRESULT CALLBACK ZrTextFieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return FieldMessage(hwnd, msg, wParam, lParam); });
}

}  // namespace

void ZrInitTextFields()
{
    if (!gFields) gFields = new std::unordered_map<HWND, std::unique_ptr<FieldRecord>>;
}

void ZrFreeTextFields()
{
    delete gFields;
    gFields = nullptr;
}

TextFieldInfo* ZrGetTextFieldInfo(ZrWidget field)
{
    FieldRecord* record = RecordOf(field);
    return record ? &record->info : nullptr;
}

ZrWidget ZrNewTextField(ZrWidget parent, int x, int y, int width, int lines, const char* label,
                        int labelAbove, int readOnly, int textVisible, int hScroll, int vScroll,
                        int editAnchored, const char* colorText, FontWord font, double size,
                        ZrTextFieldCB change, ZrTextFieldCB accept, ZrTextFieldFocusCB focus)
{
    const int32_t kind = lines == 1 ? ZR_WK_TXT_FIELD : ZR_WK_MULTI_LINE_TXT_FIELD;
    ZrWidget field = ZrCreateContainerWidget(parent, nullptr, x, y, 10, 10, kind, nullptr);
    if (!field) return nullptr;
    ZrWidget labelWidget = ZrCreateFontFittedMessage(field, 0, 0, label, font, size, colorText);
    DWORD style = WS_CHILD;
    if (!ZrIsToolboxControl(parent)) style |= WS_VISIBLE;
    if (readOnly) style |= ES_READONLY;
    if (!textVisible) style |= ES_PASSWORD;
    if (hScroll) style |= ES_AUTOHSCROLL;
    if (lines != 1) {
        style |= ES_MULTILINE | ES_WANTRETURN;
        if (hScroll) style |= WS_HSCROLL;
        if (vScroll) style |= WS_VSCROLL | ES_AUTOVSCROLL;
    } else {
        hScroll = vScroll = 0;
    }
    // Edit box size from the font's average character width and line height.
    const int pixels = ZrFontPixels(size);
    TEXTMETRICA tm = {};
    HDC dc = GetDC(ToHwnd(parent));
    if (HFONT f = ZrCreateFont(font, ZrFontPixels(ZrFontPoints(pixels)), 0, 0)) {
        HGDIOBJ old = SelectObject(dc, f);
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        DeleteObject(f);
    }
    ReleaseDC(ToHwnd(parent), dc);
    const int a = tm.tmAveCharWidth;
    int chars = width;
    int pixelWidth = 0;
    if (width > 0) {
        pixelWidth = ((width + 1) * a * 5) / 4;
    } else {
        pixelWidth = -width;
        const int perChar = (a * 5) / 4;
        chars = perChar > 0 ? -width / perChar + 1 : 0;
    }
    const int pixelHeight = lines > 0 ? lines * (tm.tmHeight + tm.tmExternalLeading) : -lines;
    HWND edit = CreateWindowExA(0, "edit", "", style, 0, 0, pixelWidth, pixelHeight, ToHwnd(field),
                                reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    if (!edit) return field;
    ZrPutChild(field, ToWidget(edit), "Edit", ZR_WK_INNER);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetCachedFont(font, pixels)), FALSE);
    if (lines == 1) ZrSetToolTipCallback(ToWidget(edit), ZrTextFieldToolTipCB);
    if (!textVisible) SendMessageA(edit, EM_SETPASSWORDCHAR, '*', 0);
    ZrInitTextFields();
    auto record = std::make_unique<FieldRecord>();
    TextFieldInfo& info = record->info;
    info.edit = ToWidget(edit);
    info.label = labelWidget;
    info.font = font;
    info.pixelSize = pixels;
    info.editAnchored = editAnchored;
    info.widthChars = chars;
    info.bgColor = MakeRgbKind(5);
    info.textColor = MakeRgbKind(5);
    info.vScroll = vScroll ? 1 : 0;
    info.hScroll = hScroll ? 1 : 0;
    info.labelAbove = labelAbove ? 1 : 0;
    info.textVisible = textVisible ? 1 : 0;
    (*gFields)[ToHwnd(field)] = std::move(record);
    if (colorText) ZrSetTextFieldColorName(field, colorText);
    LayoutTextField(field, x);
    WNDPROC previousEdit = ZrReplaceWndProc(edit, ZrTextFieldEditProc);
    if (!gEditProc) gEditProc = previousEdit;
    WNDPROC previousField = ZrReplaceWndProc(ToHwnd(field), ZrTextFieldProc);
    if (!gFieldProc) gFieldProc = previousField;
    info.type = 0;
    info.changeCB = change;
    info.acceptCB = accept;
    info.focusCB = focus;
    return field;
}

ZrWidget ZrCreateTextField(ZrWidget parent, int x, int y, int width, const char* label,
                           int labelAbove, int readOnly, const char* colorText, int textVisible,
                           ZrTextFieldCB change, ZrTextFieldCB accept, ZrTextFieldFocusCB focus)
{
    return ZrNewTextField(parent, x, y, width, 1, label, labelAbove, readOnly, textVisible,
                          !readOnly, 0, labelAbove ? 0 : 1, colorText, MakeFont(4, 0, 0), 11,
                          change, accept, focus);
}

ZrWidget ZrCreateTextFieldAt(ZrWidget parent, int x, int y, int width, const char* label,
                             int labelAbove, int readOnly, const char* colorText, int textVisible,
                             ZrTextFieldCB change, ZrTextFieldCB accept, ZrTextFieldFocusCB focus)
{
    return ZrNewTextField(parent, x, y, width, 1, label, labelAbove, readOnly, textVisible,
                          !readOnly, 0, 0, colorText, MakeFont(4, 0, 0), 11, change, accept, focus);
}

ZrWidget ZrCreateMultiLineTextField(ZrWidget parent, int x, int y, int width, int lines,
                                    const char* label, int labelAbove, int readOnly, int hScroll,
                                    int vScroll, const char* colorText, ZrTextFieldCB change,
                                    ZrTextFieldCB accept, ZrTextFieldFocusCB focus)
{
    return ZrNewTextField(parent, x, y, width, lines, label, labelAbove, readOnly, 1, hScroll,
                          vScroll, 0, colorText, MakeFont(4, 0, 0), 11, change, accept, focus);
}

// ---- Text ----

const char* ZrGetTextFieldText(ZrWidget field)
{
    if (!field) {
        ZR_NIL_PTR("ZrGetTextFieldText");
        return nullptr;
    }
    FieldRecord* record = RecordOf(field);
    if (!record || !record->info.edit) return nullptr;
    HWND edit = ToHwnd(record->info.edit);
    const LRESULT length = SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0);
    auto* text = static_cast<char*>(calloc(static_cast<size_t>(length) + 1, 1));
    SendMessageA(edit, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text));
    if (!record->info.keptText || strcmp(record->info.keptText, text) != 0) {
        free(record->info.keptText);
        record->info.keptText = text;
        NoteSecret(record, text);
    } else {
        free(text);
    }
    return record->info.keptText;
}

const char* ZrTextFieldInput(ZrWidget field) { return ZrGetTextFieldText(field); }

char* ZrToCRLF(const char* text)
{
    const size_t n = text ? strlen(text) : 0;
    std::string out;
    out.reserve(n + 8);
    char before = ' ';
    for (size_t i = 0; i < n; i++) {
        if (text[i] == '\n' && before != '\r') out += '\r';
        out += text[i];
        before = text[i];
    }
    char* copy = static_cast<char*>(malloc(out.size() + 1));
    memcpy(copy, out.c_str(), out.size() + 1);
    return copy;
}

void ZrSetTextFieldInput(ZrWidget field, const char* text)
{
    FieldRecord* record = RecordOf(field);
    if (!field || !text) {
        const char* key = field ? ZrGetWidgetKey(field) : nullptr;
        // A password field's text is never put into a report.
        ZR_ERROR("ERROR", "ZrSetTextFieldInput widget %#x %s, str %s",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(field)), key ? key : "NA",
                 text && (!record || record->info.textVisible) ? text : "(null)");
        return;
    }
    if (!record || !record->info.edit) return;
    NoteSecret(record, text);
    char* converted = ZrToCRLF(text);
    NoteSecret(record, converted);
    SendMessageA(ToHwnd(record->info.edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(converted));
    SendMessageA(ToHwnd(record->info.edit), EM_SETSEL, 0, -1);
    free(converted);
}

void ZrSetFocusTextFieldInput(const char* text)
{
    // The focus is on the field's edit control; the field is its parent.
    HWND focus = GetFocus();
    HWND field = focus ? GetParent(focus) : nullptr;
    FieldRecord* record = field ? RecordOf(ToWidget(field)) : nullptr;
    if (record && ToHwnd(record->info.edit) == focus) ZrSetTextFieldInput(ToWidget(field), text);
}

int ZrIsTextFieldReadOnly(ZrWidget widget)
{
    if (!widget) return 0;
    HWND edit = ToHwnd(widget);
    if (!IsFieldKind(ZrGetWidgetKind(ToWidget(GetParent(edit))))) {
        FieldRecord* record = RecordOf(widget);
        if (!record) return 0;
        edit = ToHwnd(record->info.edit);
    }
    return (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) ? 1 : 0;
}

void ZrSetTextFieldReadOnly(ZrWidget field, int state)
{
    FieldRecord* record = RecordOf(field);
    if (record && (ZrIsTextFieldReadOnly(field) != 0) != (state != 0))
        SendMessageA(ToHwnd(record->info.edit), EM_SETREADONLY, state ? TRUE : FALSE, 0);
}

void ZrSetTextFieldTabStop(ZrWidget field, int dialogUnits)
{
    if (FieldRecord* record = RecordOf(field)) {
        UINT stop = static_cast<UINT>(dialogUnits > 0 ? dialogUnits : 32);
        SendMessageA(ToHwnd(record->info.edit), EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
        InvalidateRect(ToHwnd(record->info.edit), nullptr, TRUE);
    }
}

void ZrScrollTextFieldToTop(ZrWidget field)
{
    if (FieldRecord* record = RecordOf(field)) {
        SendMessageA(ToHwnd(record->info.edit), EM_SETSEL, 0, 0);
        SendMessageA(ToHwnd(record->info.edit), EM_SCROLLCARET, 0, 0);
    }
}

void ZrSetTextFieldMaxChars(ZrWidget field, int count)
{
    if (!field) {
        ZR_NIL_PTR("ZrSetTextFieldMaxChars");
        return;
    }
    if (FieldRecord* record = RecordOf(field))
        SendMessageA(ToHwnd(record->info.edit), EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
}

int ZrGetTextFieldChars(ZrWidget field)
{
    FieldRecord* record = RecordOf(field);
    return record ? record->info.widthChars : 0;
}

void ZrSetTextFieldWidth(ZrWidget field, double width)
{
    if (!field) {
        ZR_NIL_PTR("ZrSetTextFieldWidth");
        return;
    }
    FieldRecord* record = RecordOf(field);
    if (!record) return;
    int lw = ZrGetWidgetWidth(record->info.label);
    if (!record->info.labelAbove && lw != 0) lw += 3;
    int editWidth = static_cast<int>(width - 6);
    if (!record->info.labelAbove) editWidth -= lw;
    SetWindowPos(ToHwnd(field), nullptr, 0, 0, static_cast<int>(std::floor(width + 0.5)),
                 ZrGetWidgetHeight(field), SWP_NOMOVE | SWP_NOZORDER);
    RECT r = {};
    GetWindowRect(ToHwnd(record->info.edit), &r);
    SetWindowPos(ToHwnd(record->info.edit), nullptr, 0, 0, editWidth, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void ZrSetTextFieldColor(ZrWidget field, rgb colour)
{
    if (FieldRecord* record = RecordOf(field)) {
        record->info.textColor = colour;
        InvalidateRect(ToHwnd(record->info.edit), nullptr, TRUE);
    }
}

void ZrSetTextFieldColorName(ZrWidget field, const char* text)
{
    ZrSetTextFieldColor(field, ZrParseColorText(text));
}

void ZrSetTextFieldNoFrame(ZrWidget field, int flag)
{
    if (FieldRecord* record = RecordOf(field)) record->info.noFrame = flag ? 1 : 0;
}

void ZrSetTextFieldFlatFrame(ZrWidget field, int flag)
{
    if (FieldRecord* record = RecordOf(field)) record->info.flatFrame = flag ? 1 : 0;
}

void ZrRepaintTextField(ZrWidget edit)
{
    if (!edit) {
        ZR_NIL_PTR("ZrRepaintTextField");
        return;
    }
    if (HWND field = GetParent(ToHwnd(edit))) PaintFrame(field, ToHwnd(edit));
}

void ZrMarkTextFieldModified(ZrWidget field)
{
    if (FieldRecord* record = RecordOf(field))
        SendMessageA(ToHwnd(record->info.edit), EM_SETMODIFY, TRUE, 0);
}

strseq* ZrGetMultiLineTextFieldStrSeq(ZrWidget field)
{
    if (!field) {
        ZR_NIL_PTR("ZrGetMultiLineTextFieldStrSeq");
        return nullptr;
    }
    if (ZrGetWidgetKind(field) != ZR_WK_MULTI_LINE_TXT_FIELD) return nullptr;
    const char* text = ZrGetTextFieldText(field);
    if (!text) return nullptr;
    strseq* lines = NewStrSeq(16);
    std::string line;
    for (const char* p = text; *p; p++) {
        if (*p == '\r') {
            AppendStrSeq(lines, line.c_str());
            line.clear();
            if (p[1] == '\n') p++;
        } else {
            line += *p;
        }
    }
    if (!line.empty()) AppendStrSeq(lines, line.c_str());
    return lines;
}

// ---- Callbacks ----

int ZrApplyTextFieldChangeCB(ZrWidget field)
{
    FieldRecord* record = RecordOf(field);
    if (!record || !record->info.changeCB) return 0;
    ZrTextFieldCB change = record->info.changeCB;
    switch (record->info.type) {
    case 0:
        change(field, ZrGetTextFieldText(field));
        return 1;
    case 1: {
        int32_t value = ZrNumericFieldInput(field);
        change(field, &value);
        return 1;
    }
    case 2: {
        double value = ZrDistFieldInput(field);
        change(field, &value);
        return 1;
    }
    }
    return 0;
}

int ZrApplyTextFieldAcceptCB(ZrWidget field)
{
    FieldRecord* record = RecordOf(field);
    if (!record || !record->info.edit) return 0;
    const char* text = ZrGetTextFieldText(field);
    HWND edit = ToHwnd(record->info.edit);
    if (!text || !SendMessageA(edit, EM_GETMODIFY, 0, 0)) return 0;
    SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
    switch (record->info.type) {
    case 0:
        TFAcceptCB(field, text);
        return 1;
    case 1:
        NFAcceptCB(field, text);
        return 1;
    case 2:
        DFAcceptCB(field, text);
        return 1;
    }
    return 0;
}

void TFAcceptCB(ZrWidget field, const char* text)
{
    if (!field || !text) {
        ZR_NIL_PTR("TFAcceptCB");
        return;
    }
    FieldRecord* record = RecordOf(field);
    if (!record || !record->info.acceptCB || record->info.acceptRunning) return;
    record->info.acceptRunning = 1;
    record->info.acceptCB(field, text);
    if ((record = RecordOf(field))) record->info.acceptRunning = 0;
}

int TFFocusCB(ZrWidget field, const char* text)
{
    if (!field || !text) {
        ZR_NIL_PTR("TFFocusCB");
        return 1;
    }
    FieldRecord* record = RecordOf(field);
    return record && record->info.focusCB ? record->info.focusCB(field, text) : 1;
}

int ZrApplyTextFieldFocusCB(ZrWidget field)
{
    FieldRecord* record = RecordOf(field);
    if (!record) return 1;
    const char* text = ZrGetTextFieldText(field);
    switch (record->info.type) {
    case 0:
        return TFFocusCB(field, text);
    case 1:
        return NFFocusCB(field, text);
    case 2:
        return DFFocusCB(field, text);
    }
    return 1;
}

// ---- Tooltips ----

void ZrSetTextFieldToolTip(ZrWidget field, const char* text)
{
    if (TextFieldInfo* info = ZrGetTextFieldInfo(field)) ZrSetToolTip(info->edit, text);
}

void ZrTextFieldToolTipCB(ZrWidget edit, char* text, FontWord*, int32_t*, RectValue* rect,
                          int32_t* keepOnScreen, int32_t* hideOnHover, int32_t* useWidgetFont)
{
    HWND editHwnd = ToHwnd(edit);
    ZrWidget field = ToWidget(GetParent(editHwnd));
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    // A password field's text is shown to nobody, however it is cut off.
    if (!info || !info->textVisible || (GetWindowLongA(editHwnd, GWL_STYLE) & ES_PASSWORD)) return;
    RECT client = {};
    GetClientRect(editHwnd, &client);
    if (!(GetWindowLongA(editHwnd, GWL_STYLE) & ES_READONLY) || rect->x >= client.right) return;
    const char* value = ZrGetTextFieldText(field);
    if (!value) return;
    HDC dc = GetDC(editHwnd);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(editHwnd, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    GetTextExtentPoint32A(dc, value, static_cast<int>(strlen(value)), &extent);
    SelectObject(dc, old);
    ReleaseDC(editHwnd, dc);
    if (extent.cx <= client.right) return;
    rect->x = 0;
    rect->y = -2;
    *keepOnScreen = 1;
    *hideOnHover = 0;
    *useWidgetFont = 1;
    mSafeStrCpyN(text, kToolTipTextSize, value);
}
