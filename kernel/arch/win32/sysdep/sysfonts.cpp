// System fonts (normal and bold), text measuring, control colours, window-procedure
// replacement, owner-draw reflection and the reports that add the system's last-error text.
#include "kernel/arch/win32/sysdep/sysfonts.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/console.h"
#include "kernel/arch/win32/sysdep/fonttext.h"
#include "kernel/arch/win32/sysdep/widget.h"
#include "kernel/arch/win32/sysdep/win32.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"

// Keeps one normal and one bold font for the whole process and applies them to windows and device
// contexts. ZrCreateSysFonts has to run before text is measured or a font is set, because
// ZrGetSysFont hands out null until then. Separately, owner-draw and check box messages are sent
// back to the control they concern, and error reports join the caller's text with the system's
// message in ZrFormatLastError.
static HFONT gNormalFont;
static HFONT gBoldFont;
static bool gFirstFontUse = true;
// Set while a WM_DRAWITEM is being sent back, so a reflection nested inside it answers 0 instead
// of going round again.
static bool gReflecting;

// Windows substitutes another face when the one asked for is not installed, so getting a font
// proves nothing; the face name actually selected is compared instead. The answer is kept for the
// life of the process, including 0 after a failed creation.
int ZrHasTahoma()
{
    static int answer = -1;
    if (answer >= 0)
        return answer;
    answer = 0;
    HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, "Tahoma");
    if (!font)
        return answer;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof face, face);
    // A font still selected into a device context must not be deleted, so the old one goes back
    // first.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    answer = strcmp(face, "Tahoma") == 0 ? 1 : 0;
    return answer;
}

void ZrDeleteSysFonts()
{
    if (gNormalFont)
        DeleteObject(gNormalFont);
    if (gBoldFont)
        DeleteObject(gBoldFont);
    gNormalFont = gBoldFont = nullptr;
}

// The character set follows the language at the time of the call, so a language change shows only
// after calling this again. The old handles are deleted first and must not be used afterwards.
void ZrCreateSysFonts()
{
    ZrDeleteSysFonts();
    int tahoma = ZrHasTahoma();
    // A positive height is the whole character cell, not the letters alone: 13 units for Tahoma,
    // 14 for the fallback face.
    int height = tahoma ? 13 : 14;
    const char* face = tahoma ? "Tahoma" : "MS Sans Serif";
    BYTE charset = static_cast<BYTE>(ZrGetLanguageCharset(GetRsLanguage()));
    for (int bold = 0; bold < 2; bold++) {
        HFONT font = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                 charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, VARIABLE_PITCH, face);
        (bold ? gBoldFont : gNormalFont) = font;
    }
}

HFONT ZrGetSysFont(int bold) { return bold ? gBoldFont : gNormalFont; }

// Each result pointer may be null when that size is not wanted. With a null window or text the
// results are left untouched.
void ZrSysTextExt(ZrWidget window, const char* text, int bold, int* width, int* height, int* descent)
{
    if (!window || !text) {
        ZR_NIL_PTR("ZrSysTextExt");
        return;
    }
    HDC dc = GetDC(ToHwnd(window));
    HGDIOBJ old = SelectObject(dc, ZrGetSysFont(bold));
    SIZE size = {};
    GetTextExtentPointA(dc, text, static_cast<int>(strlen(text)), &size);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(ToHwnd(window), dc);
    if (width)
        *width = size.cx;
    if (height)
        *height = size.cy;
    if (descent)
        *descent = tm.tmDescent;
}

// WM_SETFONT passes only the handle and the font stays owned here, so a window needs this call
// again after ZrCreateSysFonts. The first call with a window also sets up the screen depth from
// that window's device context.
void ZrSetSysFont(ZrWidget window, int bold)
{
    if (!window) {
        ZR_NIL_PTR("ZrSetSysFont");
        return;
    }
    if (gFirstFontUse) {
        gFirstFontUse = false;
        HDC dc = GetDC(ToHwnd(window));
        ZrInitScreenDepth(dc);
        ReleaseDC(ToHwnd(window), dc);
    }
    SendMessageA(ToHwnd(window), WM_SETFONT, reinterpret_cast<WPARAM>(ZrGetSysFont(bold)), TRUE);
}

// Answers the font that was selected before, for the caller to select back when done. The colours
// and background mode set here are not restored by that.
HFONT ZrSelectSysFont(HDC dc, int bold)
{
    if (!dc) {
        ZR_NIL_PTR("ZrSelectSysFont");
        return nullptr;
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return static_cast<HFONT>(SelectObject(dc, ZrGetSysFont(bold)));
}

void ZrSetLtGrayBkColor(HDC dc)
{
    if (!dc) {
        ZR_NIL_PTR("ZrSetLtGrayBkColor");
        return;
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, OPAQUE);
}

// The answer is a system colour number plus one in the form of a brush handle, not a created
// object, so nothing has to be deleted.
HBRUSH ZrCtlColor(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

// Answers the procedure that was in place, which the new one needs in order to pass on messages it
// does not handle.
WNDPROC ZrReplaceWndProc(HWND window, WNDPROC procedure)
{
    if (!window || !procedure) {
        ZR_NIL_PTR("ZrReplaceWndProc");
        return nullptr;
    }
    return reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

int ZrErrorBox(const char* text)
{
    return MessageBoxA(nullptr, text, nullptr, MB_TASKMODAL | MB_ICONERROR);
}

// For a menu, hwndItem holds a menu handle rather than a window, so such items are turned away
// before anything is sent.
LRESULT ZrReflectDrawItem(HWND window, DRAWITEMSTRUCT* item)
{
    if (!item || item->CtlType == ODT_MENU || item->hwndItem == window || gReflecting)
        return 0;
    gReflecting = true;
    LRESULT answer = SendMessageA(item->hwndItem, WM_DRAWITEM, reinterpret_cast<WPARAM>(window),
                                  reinterpret_cast<LPARAM>(item));
    gReflecting = false;
    return answer;
}

LRESULT ZrReflectMeasureItem(HWND, MEASUREITEMSTRUCT*) { return 0; }

// Answers 1 only when a check box widget, other than the window itself, returns 0 for the command.
// The id goes in the low word and the notification in the high word, as in an ordinary WM_COMMAND.
int ZrReflectCheckBoxCommand(HWND window, int notification, int id, HWND control)
{
    if (!control || control == window || ZrGetWidgetKind(ToWidget(control)) != ZR_WK_CHECK_BOX)
        return 0;
    return SendMessageA(control, WM_COMMAND, MAKEWPARAM(id, notification),
                        reinterpret_cast<LPARAM>(control)) == 0
               ? 1
               : 0;
}

void ZrClearLastError() { SetLastError(0); }

CStr ZrFormatLastError(const char* format, va_list args)
{
    // Read before anything else, since the formatting calls below may change the thread's error
    // code.
    DWORD error = GetLastError();
    CStr text;
    CStrFormatV(text, format, args);
    size_t n = strlen(static_cast<const char*>(text));
    if (n > 0 && static_cast<const char*>(text)[n - 1] != '\n')
        text = CStrFormat("%s\n", static_cast<const char*>(text));
    char system[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), system, sizeof system, nullptr);
    return CStrFormat("%sGetLastError: %s\n", static_cast<const char*>(text), system);
}

// The flag is shared by all callers of this function, not kept per call site; once it is nonzero,
// nothing more is reported from here.
void ZrReportLastError(const char* format, ...)
{
    static int32_t once;
    va_list args;
    va_start(args, format);
    CStr text = ZrFormatLastError(format, args);
    va_end(args);
    if (once == 0)
        ZrDoError(static_cast<const char*>(text), "ERROR", ZrSourceName(__FILE__), __LINE__, &once);
}

void ZrLogLastError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CStr text = ZrFormatLastError(format, args);
    va_end(args);
    FILE* log = OpenErrorLog(ZrSourceName(__FILE__), __LINE__);
    if (!log) {
        zprintf("%s", static_cast<const char*>(text));
        return;
    }
    ErrorLogPrintf(log, "%s", static_cast<const char*>(text));
    // The log may be one of the standard streams, which have to stay open for the rest of the
    // program.
    if (log != stdout && log != stderr)
        fclose(log);
}
