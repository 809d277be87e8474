// Message widgets: the message table, creation, fitting, word wrap and painting.
#include "kernel/arch/win32/sysdep/widget/message.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/gdicache.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/seq.h"

// Creates text and glyph labels as subclassed "static" and owner-drawn "button" windows, sizes the
// single-line ones to their text, wraps the rest and paints them. A creation function makes the
// window, registers it as a child, enters a record in a table keyed by window handle, and then
// replaces the window procedure. From then on, messages arriving at the window look the record up
// to refit, repaint or clean up. Font and text changes both end in the same fitting routine, which
// measures text as the painter will draw it. WM_DESTROY drops the record, and with it the cached
// font or the glyph bitmap it holds.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/message");

namespace {

// Kind 5 in the top byte, no real colour: ColourOr swaps it for a system colour at paint time.
constexpr rgb kContextDefault = 5u << 24;

// Per-window state. The record owns the glyph bitmap and, while holdsFont is set, one hold on a
// cached font, so erasing it from the table frees both.
struct MessageRecord {
    MessageInfo info {};
    bool holdsFont = false;
    // The font and height in info name the cached font to give back, so this has to run before
    // either field changes. Clearing the flag keeps the destructor from releasing a second time.
    void Release()
    {
        if (holdsFont) ReleaseCachedFont(info.font, info.fontHeight);
        holdsFont = false;
    }
    ~MessageRecord()
    {
        Release();
        if (info.glyph) DeleteObject(info.glyph);
    }
};

// Null until the first message is entered and again after ZrFreeMessageTable. Records sit behind
// unique_ptr so that their addresses survive a rehash, which pointers from ZrGetMessageInfo depend
// on.
std::unordered_map<HWND, std::unique_ptr<MessageRecord>>* gMessages;
// The drawn widths of the texts last painted, by font and text (DrawnWidth).
std::unordered_map<std::string, int>* gDrawnWidths;
// The procedures the windows had before replacement, saved at the first creation of each sort.
// Everything not fully handled here is passed on to them.
WNDPROC gStandardStaticProc;
WNDPROC gStandardGlyphProc;

// Answers null for a null widget, a missing table or a window that has no record. The setters and
// getters below lean on this instead of checking for themselves.
MessageRecord* RecordOf(ZrWidget w)
{
    if (!w || !gMessages) return nullptr;
    auto it = gMessages->find(ToHwnd(w));
    return it == gMessages->end() ? nullptr : it->second.get();
}

void EnterRecord(HWND hwnd, std::unique_ptr<MessageRecord> record)
{
    ZrInitMessageTable();
    (*gMessages)[hwnd] = std::move(record);
}

// The mask drops the kind byte, because a COLORREF with a non-zero top byte is read by GDI as a
// palette reference. For example 0x000000FF stays plain red, while kContextDefault gives
// GetSysColor(sysColour).
COLORREF ColourOr(rgb colour, int sysColour)
{
    return GetRgbKind(colour) == 5 ? GetSysColor(sysColour)
                                   : static_cast<COLORREF>(colour & 0xFFFFFF);
}

// Makes a new font on each call, which the caller must deselect and delete. The stored height is
// in pixels, so it goes to points and back through the same conversion that creation uses.
HFONT MessageFont(const MessageInfo& info)
{
    return ZrCreateFont(info.font, ZrFontPixels(ZrFontPoints(info.fontHeight)), 0, 0);
}

// Width in the font currently selected into the DC, or 0 when measuring fails.
int Extent(HDC dc, const std::string& text)
{
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Breaks greedily at spaces, remembering the last space up to which the text still fitted. With
// 10-pixel characters and a width of 50, "aa bb cc" (80) is too wide; "aa" (20) and "aa bb" (50)
// fit, the whole does not, so "aa bb" goes out and the scan restarts at "cc".
void WrapLine(const std::string& line, HDC dc, int width, strseq* out)
{
    if (Extent(dc, line) <= width) {
        AppendStrSeq(out, line.c_str());
        return;
    }
    const size_t n = line.size();
    size_t start = 0, lastFit = std::string::npos, i = 0;
    for (;;) {
        size_t at = line.find(' ', i);
        if (at == std::string::npos) at = n;
        // A space right at the start would give an empty piece that always fits, and the break
        // could then land there and put out an empty line. The search moves on but start stays, so
        // leading spaces are kept.
        if (at == start && at < n) {
            i = at + 1;
            continue;
        }
        if (Extent(dc, line.substr(start, at - start)) <= width) {
            if (at == n) {
                AppendStrSeq(out, line.substr(start).c_str());
                return;
            }
            lastFit = at;
            i = at + 1;
            continue;
        }
        // A word wider than the width stands alone on its line.
        size_t end = lastFit != std::string::npos ? lastFit : at;
        AppendStrSeq(out, line.substr(start, end - start).c_str());
        // The spaces at a break belong to neither line. If nothing but spaces is left, the wrap
        // ends without adding a blank line.
        start = line.find_first_not_of(' ', end);
        lastFit = std::string::npos;
        if (start == std::string::npos) return;
        i = start;
    }
}

// How far right of its start the system's own drawing of the text puts ink, in the font selected
// into the DC. Under Wine the glyphs are hinted one way for the measurement and another for the
// drawing, so that a text's drawn width differs from its extent by a few pixels either way; and
// a window's drawing goes through the display's own text path, not that of a bitmap in memory
// (at small sizes their widths differ by a fifth), so the text is put out on a bitmap of the
// DC's own kind. The answers for the texts last drawn are kept: a dialog paints its labels
// again and again.
int DrawnWidth(HDC dc, const char* line, int n)
{
    // Made on first use and freed together with the message table.
    if (!gDrawnWidths) gDrawnWidths = new std::unordered_map<std::string, int>;
    std::unordered_map<std::string, int>& known = *gDrawnWidths;
    LOGFONTA lf = {};
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    if (!font || !GetObjectA(font, sizeof lf, &lf)) return INT_MAX;
    // The font description has a fixed size and leads the key, so font bytes and text cannot run
    // into each other. The technology byte after it keeps display and printer results apart.
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    key += static_cast<char>(GetDeviceCaps(dc, TECHNOLOGY));
    key.append(line, static_cast<size_t>(n));
    if (auto it = known.find(key); it != known.end()) return it->second;
    SIZE size = {};
    TEXTMETRICA tm = {};
    if (!GetTextExtentPoint32A(dc, line, n, &size) || !GetTextMetricsA(dc, &tm)) return INT_MAX;
    // Room for glyphs that reach beyond their advance on either side.
    const int margin = tm.tmHeight + 4, height = tm.tmHeight + 4;
    // One margin lies left of the text and two lie right of its extent. With a text height of 16
    // and an extent of 100, the margin is 20 and the bitmap 160 wide: text starts at 20 and has 40
    // pixels to spare beyond 120.
    const int width = static_cast<int>(size.cx) + 3 * margin;
    // Caps the pixel buffer at 8000 by 400, about 12.8 million bytes. INT_MAX means the width is
    // unknown: FittedSize then keeps the measured extent, and PaintMessage places the characters
    // one by one.
    if (width > 8000 || height > 400) return INT_MAX;
    int drawn = INT_MAX;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
    if (bitmap) {
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        HGDIOBJ oldFont = SelectObject(memory, font);
        RECT all = {0, 0, width, height};
        // Black on pure white lets the scan below count any pixel that is not white as ink,
        // including the grey edges of smoothed glyphs.
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(memory, TRANSPARENT);
        SetTextColor(memory, RGB(0, 0, 0));
        TextOutA(memory, margin, 0, line, n);
        // GDI may batch drawing calls; the text has to be on the bitmap before its bits are read.
        GdiFlush();
        // GetDIBits requires that the bitmap is not selected into a DC, so both old objects go
        // back first.
        SelectObject(memory, oldFont);
        SelectObject(memory, oldBitmap);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        // A negative height asks for rows from the top down. At 32 bits a pixel there is no row
        // padding, so pixel (x, y) is px[y * width + x].
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        std::vector<uint32_t> px(static_cast<size_t>(width) * height);
        if (GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), px.data(), &bi,
                      DIB_RGB_COLORS) == height) {
            // Scans columns from the right and stops at the first one with ink. With a margin of
            // 20, ink last seen at column 119 gives 119 - 20 + 1 = 100. Text without ink, such as
            // spaces, leaves 0.
            drawn = 0;
            for (int x = width - 1; x >= margin && !drawn; x--)
                for (int y = 0; y < height; y++)
                    if ((px[static_cast<size_t>(y) * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                        drawn = x - margin + 1;
                        break;
                    }
        }
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    // Emptying the whole table keeps it bounded without tracking age; widths still needed are
    // simply measured again.
    if (known.size() > 2000) known.clear();
    known[key] = drawn;
    return drawn;
}

// The size a fitted message of one line takes in the font selected into the DC: its measured
// extent, widened where the system draws the line wider than that (under Wine the German control
// panel's "Zuletzt verwendete Dateien im Men\374 Datei" came out wider than measured and was put
// together a letter at a time, reading "Zuletz t"), with a pixel for the disabled text's
// highlight, so that the line is always drawn whole as the system draws it.
SIZE FittedSize(HDC dc, const char* text)
{
    SIZE extent = {};
    const int n = static_cast<int>(strlen(text));
    if (!GetTextExtentPoint32A(dc, text, n, &extent)) return extent;
    const int drawn = n > 0 ? DrawnWidth(dc, text, n) : 0;
    // The extent only ever grows here. A measured 60 with 62 drawn becomes 63, while 60 with 59
    // drawn stays 60.
    if (drawn > 0 && drawn != INT_MAX && drawn + 1 > extent.cx) extent.cx = drawn + 1;
    return extent;
}

// A line drawn as the system draws it, or, where the system's drawing comes out wider than the
// measured extent the message was fitted to (under Wine "Put together by" lost its "y"), with
// each character where the measurement put it: whole, though its letters then stand a little
// unevenly.
void DrawLine(HDC dc, int x, int y, const char* line, int n, bool asSystemDraws)
{
    if (n <= 0) return;
    if (asSystemDraws) {
        TextOutA(dc, x, y, line, n);
        return;
    }
    // The measurement gives the running width after each character, and the differences are the
    // advances: ends of 7, 12 and 20 become 7, 5 and 8. If it fails or does not cover the whole
    // line, the system's own drawing is used.
    std::vector<int> ends(static_cast<size_t>(n)), advances(static_cast<size_t>(n));
    SIZE size = {};
    int fit = 0;
    if (GetTextExtentExPointA(dc, line, n, INT_MAX, &fit, ends.data(), &size) && fit == n) {
        for (int i = 0; i < n; i++) advances[i] = ends[i] - (i ? ends[i - 1] : 0);
        ExtTextOutA(dc, x, y, 0, nullptr, line, static_cast<UINT>(n), advances.data());
    } else {
        TextOutA(dc, x, y, line, n);
    }
}

// The record is used unchecked, so the caller must know that the window has one, as the WM_PAINT
// case does.
void PaintMessage(HWND hwnd)
{
    MessageRecord* record = RecordOf(ToWidget(hwnd));
    PAINTSTRUCT ps = {};
    // BeginPaint clips to the update region, so a WM_PAINT sent without one would draw nothing. A
    // plain window DC paints the whole client area then, and the end of the function must release
    // whichever kind was taken.
    const bool update = GetUpdateRect(hwnd, nullptr, FALSE) != 0;
    HDC dc = update ? BeginPaint(hwnd, &ps) : GetDC(hwnd);
    RECT r = {};
    GetClientRect(hwnd, &r);
    HBRUSH background = CreateSolidBrush(ColourOr(record->info.bgColor, COLOR_BTNFACE));
    FillRect(dc, &r, background);
    DeleteObject(background);
    if (HFONT font = MessageFont(record->info)) {
        int oldMode = SetBkMode(dc, TRANSPARENT);
        HGDIOBJ oldFont = SelectObject(dc, font);
        // At most 1000 characters are painted; ZrRefitMessage reads with the same limit.
        char text[1001] = "";
        GetWindowTextA(hwnd, text, sizeof text);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        // Wrapping measures through the DC, so the font has to be selected by now. The list is
        // this function's to delete.
        strseq* lines = ZrWrapTextLines(text, dc, r.right - r.left);
        const bool enabled = IsWindowEnabled(hwnd) != 0;
        int y = 0;
        for (int i = 0; i < CountSeq(lines); i++) {
            const char* line = GetStrSeq(lines, i);
            const int n = static_cast<int>(strlen(line));
            // Whole wherever its ink stays within the room (the disabled text's highlight
            // stands a pixel right of it); a fitted message always has that room.
            const int drawn = DrawnWidth(dc, line, n);
            // In a room of 63, a line drawn 62 wide passes both enabled (62 <= 63) and disabled
            // (62 <= 62). An unknown width, INT_MAX, never passes.
            const bool asSystemDraws = drawn <= r.right - (enabled ? 0 : 1);
            if (enabled) {
                SetTextColor(dc, ColourOr(record->info.textColor, COLOR_WINDOWTEXT));
                DrawLine(dc, 0, y, line, n, asSystemDraws);
            } else {
                // The highlight goes down first, one pixel right and below, and the shadow text
                // covers it. The other way round the highlight would cut into the letters.
                SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
                DrawLine(dc, 1, y + 1, line, n, asSystemDraws);
                SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
                DrawLine(dc, 0, y, line, n, asSystemDraws);
            }
            y += tm.tmHeight + tm.tmExternalLeading;
        }
        DeleteStrSeq(lines);
        // A font still selected into a DC must not be deleted, so the old one goes back first.
        SelectObject(dc, oldFont);
        SetBkMode(dc, oldMode);
        DeleteObject(font);
    }
    if (update)
        EndPaint(hwnd, &ps);
    else
        ReleaseDC(hwnd, dc);
}

// Erasing the record releases its font or glyph. Later messages during destruction find no record
// and fall through to the standard procedure.
void ForgetMessage(HWND hwnd)
{
    if (gMessages) gMessages->erase(hwnd);
    ZrForgetWidgetCursor(ToWidget(hwnd));
    ZrDeleteChild(ToWidget(hwnd));
}

// Cases that break still reach the standard static procedure; those that return replace it.
LRESULT MessageMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    switch (msg) {
    case WM_DESTROY:
        ForgetMessage(hwnd);
        break;
    case WM_SETCURSOR:
        // Answering 1 stops further cursor handling, which would otherwise set the default cursor
        // again.
        if (ZrRestoreWidgetCursor(w, LOWORD(lParam))) return 1;
        break;
    case WM_ENABLE:
        // The disabled look differs from the enabled one. No erase is needed, as PaintMessage
        // fills the whole client area itself.
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_SETTEXT:
        // The standard procedure stores the new text only after this switch, so the window would
        // still answer the old one. The fit therefore measures the text in lParam.
        ZrFitMessageToText(w, reinterpret_cast<const char*>(lParam));
        break;
    case WM_PAINT: {
        int32_t kind = ZrGetWidgetKind(w);
        if (RecordOf(w) && (kind == ZR_WK_MESSAGE || kind == ZR_WK_MULTI_LINE_MESSAGE)) {
            PaintMessage(hwnd);
            return 0;
        }
        break;
    }
    }
    return CallWindowProcA(gStandardStaticProc, hwnd, msg, wParam, lParam);
}

LRESULT GlyphMessageMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    switch (msg) {
    case WM_DESTROY:
        ForgetMessage(hwnd);
        break;
    case WM_SETCURSOR:
        if (ZrRestoreWidgetCursor(w, LOWORD(lParam))) return 1;
        break;
    // Windows sends this message to a button's parent, so the case runs when it is passed on to
    // the button itself. It draws through a DC of its own and does not use the structure in
    // lParam.
    case WM_DRAWITEM:
        if (ZrGetWidgetKind(w) == ZR_WK_MESSAGE) {
            MessageRecord* record = RecordOf(w);
            if (record && record->info.glyph) {
                HDC dc = GetDC(hwnd);
                // Pixel units, so that the glyph is drawn at its own size from the top left
                // corner.
                SetMapMode(dc, MM_TEXT);
                ZrDrawGlyph(dc, record->info.glyph, 0, 0, IsWindowEnabled(hwnd) ? 1 : 0);
                ReleaseDC(hwnd, dc);
            }
        }
        return 1;
    }
    return CallWindowProcA(gStandardGlyphProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrMessageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return MessageMessage(hwnd, msg, wParam, lParam); });
}

LRESULT CALLBACK ZrGlyphMessageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0,
                                    [&] { return GlyphMessageMessage(hwnd, msg, wParam, lParam); });
}

}  // namespace

// May be called repeatedly. EnterRecord calls it too, so creation does not depend on an earlier
// call.
void ZrInitMessageTable()
{
    if (!gMessages) gMessages = new std::unordered_map<HWND, std::unique_ptr<MessageRecord>>;
}

// Deleting the table runs the destructor of every record left, releasing fonts and glyphs. With
// the pointers null again, RecordOf answers null for windows that still exist, and a later
// creation starts a new table.
void ZrFreeMessageTable()
{
    delete gMessages;
    gMessages = nullptr;
    delete gDrawnWidths;
    gDrawnWidths = nullptr;
}

// The caller selects the font into the DC beforehand. Null text is measured as empty; width and
// height must both point somewhere.
void ZrFittedLineSize(HDC__* dc, const char* text, int* width, int* height)
{
    const SIZE size = FittedSize(dc, text ? text : "");
    *width = static_cast<int>(size.cx);
    *height = static_cast<int>(size.cy);
}

// Splits at CR LF, CR or LF and wraps each piece by itself, in the font selected into the DC.
// There is at least one line even for null text, and a final break adds an empty one: "a\r\nb\n"
// gives "a", "b" and "". The caller frees the list with DeleteStrSeq.
strseq* ZrWrapTextLines(const char* text, HDC__* dc, int width)
{
    strseq* lines = NewStrSeq(4);
    const std::string all = text ? text : "";
    size_t start = 0;
    for (;;) {
        size_t end = all.find_first_of("\r\n", start);
        WrapLine(all.substr(start, end == std::string::npos ? std::string::npos : end - start), dc,
                 width, lines);
        if (end == std::string::npos) break;
        // CR LF counts as a single break; stepping over only one character would put an empty line
        // between the two.
        start = end + (all.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

ZrWidget ZrCreateMessage(ZrWidget owner, int x, int y, int width, int height, const char* label,
                         FontWord font, double size, int multiLine, const char* colorText)
{
    // A glyph message takes its size from the bitmap, so width, height, font and multiLine are
    // dropped here. The colour text then sets the background instead of the text colour.
    if (label && label[0] == '#') return ZrCreateGlyphMessage(owner, x, y, label, colorText);
    DWORD style = WS_CHILD;
    // Under a toolbox control the window is created hidden, and showing it is left to others.
    if (!ZrIsToolboxControl(owner)) style |= WS_VISIBLE;
    HWND hwnd =
        CreateWindowExA(0, "static", label ? label : "", style, x, y, width, height, ToHwnd(owner),
                        reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return nullptr;
    // The kind is registered before the procedure is replaced, since ZrMessageProc decides by it
    // whether to paint and fit.
    ZrPutChild(owner, ToWidget(hwnd), "Message",
               multiLine ? ZR_WK_MULTI_LINE_MESSAGE : ZR_WK_MESSAGE);
    // The size comes in points but is kept in pixels; the cached font is requested and released by
    // that pixel height.
    const int pixels = ZrFontPixels(size);
    auto record = std::make_unique<MessageRecord>();
    record->info.font = font;
    record->info.fontHeight = pixels;
    record->info.bgColor = kContextDefault;
    record->info.textColor = colorText ? ZrParseColorText(colorText) : kContextDefault;
    // The control is lent a cached font. holdsFont is set right after so that the record gives it
    // back exactly once.
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetCachedFont(font, pixels)), FALSE);
    record->holdsFont = true;
    EnterRecord(hwnd, std::move(record));
    WNDPROC standard = ZrReplaceWndProc(hwnd, ZrMessageProc);
    if (!gStandardStaticProc) gStandardStaticProc = standard;
    return ToWidget(hwnd);
}

ZrWidget ZrCreateUIMessage(ZrWidget owner, int x, int y, int width, int height, const char* label,
                           int bold, int multiLine, const char* colorText)
{
    return ZrCreateMessage(owner, x, y, width, height, label, MakeFont(4, bold, 0), 11, multiLine,
                           colorText);
}

// The window does not exist yet, so the text is measured on the owner's DC with a temporary font.
// The extra pixel of height matches ZrFitMessageToText, so refitting the same text later does not
// change the size.
ZrWidget ZrCreateFontFittedMessage(ZrWidget owner, int x, int y, const char* label, FontWord font,
                                   double size, const char* colorText)
{
    const char* text = label ? label : "";
    SIZE extent = {};
    HDC dc = GetDC(ToHwnd(owner));
    if (HFONT f = ZrCreateFont(font, ZrFontPixels(size), 0, 0)) {
        HGDIOBJ old = SelectObject(dc, f);
        extent = FittedSize(dc, text);
        SelectObject(dc, old);
        DeleteObject(f);
    }
    ReleaseDC(ToHwnd(owner), dc);
    return ZrCreateMessage(owner, x, y, extent.cx, extent.cy + 1, label, font, size, 0, colorText);
}

ZrWidget ZrCreateFittedMessageEx(ZrWidget owner, int x, int y, const char* label, int bold,
                                 const char* colorText)
{
    return ZrCreateFontFittedMessage(owner, x, y, label, MakeFont(4, bold, 0), 11, colorText);
}

ZrWidget ZrCreateFittedMessage(ZrWidget owner, int x, int y, const char* label,
                               const char* colorText)
{
    return ZrCreateFittedMessageEx(owner, x, y, label, 0, colorText);
}

ZrWidget ZrCreateGlyphMessage(ZrWidget owner, int x, int y, const char* label,
                              const char* colorText)
{
    if (IsDeveloper()) {
        zprintf("ZrCreateGlyphMessage!!! owner %#x, label %s\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(owner)), label ? label : "");
        zprintf("%s\n\n", std::string(50, '#').c_str());
    }
    char name[260] = "";
    // Skips the first character, the "#" that marks a glyph label. A null or empty label gives an
    // empty name.
    ExpandPathVars(name, label && label[0] ? label + 1 : "");
    int width = 0, height = 0;
    HBITMAP glyph = ZrLoadGlyphBitmap(name, &width, &height);
    DWORD style = WS_CHILD | BS_OWNERDRAW;
    if (!ZrIsToolboxControl(owner)) style |= WS_VISIBLE;
    HWND hwnd = CreateWindowExA(0, "button", "", style, x, y, width, height, ToHwnd(owner),
                                reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    // The record takes over the bitmap only further down, so until then a failure has to delete it
    // here.
    if (!hwnd) {
        if (glyph) DeleteObject(glyph);
        return nullptr;
    }
    ZrPutChild(owner, ToWidget(hwnd), "GlyphMessage", ZR_WK_MESSAGE);
    // No cached font is requested, so holdsFont stays false and the font fields serve only the
    // getters.
    auto record = std::make_unique<MessageRecord>();
    record->info.font = MakeFont(4, 0, 0);
    record->info.fontHeight = 13;
    record->info.glyph = glyph;
    record->info.bgColor = colorText ? ZrParseColorText(colorText) : kContextDefault;
    record->info.textColor = kContextDefault;
    EnterRecord(hwnd, std::move(record));
    WNDPROC standard = ZrReplaceWndProc(hwnd, ZrGlyphMessageProc);
    if (!gStandardGlyphProc) gStandardGlyphProc = standard;
    return ToWidget(hwnd);
}

// Goes through WM_SETTEXT so that the window procedure refits the message before the text is
// stored. Widgets of other kinds are left alone, and null text clears the label.
void ZrSetMessageLabelStr(ZrWidget widget, const char* text)
{
    if (!widget) {
        ZR_NIL_PTR("ZrSetMessageLabelStr");
        return;
    }
    int32_t kind = ZrGetWidgetKind(widget);
    if (kind == ZR_WK_MESSAGE || kind == ZR_WK_MULTI_LINE_MESSAGE)
        SendMessageA(ToHwnd(widget), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

// Answers 0 in every case, changed or not.
int ZrSetMessageTextBold(ZrWidget widget, int bold)
{
    if (!widget) {
        ZR_NIL_PTR("ZrSetMessageTextBold");
        return 0;
    }
    MessageRecord* record = RecordOf(widget);
    // The cast to a signed byte lets a stored 0xFF match a bold of -1, so that setting the same
    // value again does no work.
    if (record && static_cast<int8_t>(GetFontBold(record->info.font)) != bold) {
        // Replaces only bits 16 to 23 of the font word: 0x00000004 with bold 1 becomes 0x00010004.
        FontWord font =
            (record->info.font & ~(0xFFu << 16)) | ((static_cast<uint32_t>(bold) & 0xFF) << 16);
        ZrSetMessageFont(widget, font);
    }
    return 0;
}

void ZrSetMessageFont(ZrWidget widget, FontWord font)
{
    MessageRecord* record = RecordOf(widget);
    if (!record) return;
    const bool text = !record->info.glyph;
    // Has to come before the new font is stored, because the release looks up the old font by the
    // record's fields.
    record->Release();
    record->info.font = font;
    if (text) {
        SendMessageA(ToHwnd(widget), WM_SETFONT,
                     reinterpret_cast<WPARAM>(GetCachedFont(font, record->info.fontHeight)), FALSE);
        record->holdsFont = true;
    }
    // A new font changes the text's extent. The refit comes last, as it measures with the font now
    // in the record.
    ZrRefitMessage(widget);
}

void ZrSetMessageTextColor(ZrWidget widget, rgb colour)
{
    if (MessageRecord* record = RecordOf(widget)) {
        record->info.textColor = colour;
        InvalidateRect(ToHwnd(widget), nullptr, TRUE);
    }
}

void ZrSetMessageBgColor(ZrWidget widget, rgb colour)
{
    if (MessageRecord* record = RecordOf(widget)) {
        record->info.bgColor = colour;
        InvalidateRect(ToHwnd(widget), nullptr, TRUE);
    }
}

void ZrSetMessageTextColorStr(ZrWidget w, const char* text)
{
    ZrSetMessageTextColor(w, ZrParseColorText(text));
}
void ZrSetMessageBgColorStr(ZrWidget w, const char* text)
{
    ZrSetMessageBgColor(w, ZrParseColorText(text));
}
FontWord ZrGetMessageFont(ZrWidget w)
{
    return RecordOf(w) ? RecordOf(w)->info.font : MakeFont(4, 0, 0);
}
int ZrGetMessageFontHeight(ZrWidget w) { return RecordOf(w) ? RecordOf(w)->info.fontHeight : 11; }
rgb ZrGetMessageTextColor(ZrWidget w)
{
    return RecordOf(w) ? RecordOf(w)->info.textColor : kContextDefault;
}
rgb ZrGetMessageBgColor(ZrWidget w)
{
    return RecordOf(w) ? RecordOf(w)->info.bgColor : kContextDefault;
}
// The bitmap still belongs to the record, so callers must not delete it.
HBITMAP__* ZrGetMessageGlyph(ZrWidget w) { return RecordOf(w) ? RecordOf(w)->info.glyph : nullptr; }
// Points into the live record and is valid until the window is destroyed or the table freed.
// Changing font or fontHeight through it would make the record release a different font from the
// one it holds.
MessageInfo* ZrGetMessageInfo(ZrWidget w) { return RecordOf(w) ? &RecordOf(w)->info : nullptr; }

void ZrRefitMessage(ZrWidget widget)
{
    char text[1001] = "";
    if (widget) GetWindowTextA(ToHwnd(widget), text, sizeof text);
    ZrFitMessageToText(widget, text);
}

// Resizes a single-line message in place, keeping its top left corner; multi-line messages keep
// the size they were given. The text is passed in because during WM_SETTEXT the window does not
// have it yet.
void ZrFitMessageToText(ZrWidget widget, const char* text)
{
    MessageRecord* record = RecordOf(widget);
    if (!record || ZrGetWidgetKind(widget) != ZR_WK_MESSAGE) return;
    HWND hwnd = ToHwnd(widget);
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    HFONT font = MessageFont(record->info);
    RECT before = {}, after = {};
    GetWindowRect(hwnd, &before);
    if (font) {
        HGDIOBJ old = SelectObject(dc, font);
        // Null is measured as one space, which still gives a line's height.
        const SIZE extent = FittedSize(dc, text ? text : " ");
        // A failed measurement leaves a height of 0, and the window then keeps its size.
        if (extent.cy > 0)
            SetWindowPos(hwnd, nullptr, 0, 0, extent.cx, extent.cy + 1, SWP_NOMOVE | SWP_NOZORDER);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    ReleaseDC(hwnd, dc);
    GetWindowRect(hwnd, &after);
    RECT both = {};
    // Covers the old and the new area, so that when a message shrinks from 80 to 50 pixels the
    // parent also repaints the 30 it gave up.
    UnionRect(&both, &before, &after);
    if (HWND parent = GetParent(hwnd)) {
        // GetWindowRect answers in screen coordinates while InvalidateRect wants the parent's
        // client coordinates. The rectangle is converted as its two corner points.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&both), 2);
        InvalidateRect(parent, &both, TRUE);
    }
}
