// System fonts (normal and bold), text measuring and control colours.
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/sysfonts");

static HFONT gNormalFont;
static HFONT gBoldFont;
static bool gFirstFontUse = true;

int ZrHasTahoma()
{
    static int answer = -1;
    if (answer >= 0) return answer;
    answer = 0;
    HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, "Tahoma");
    if (!font) return answer;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    answer = strcmp(face, "Tahoma") == 0 ? 1 : 0;
    return answer;
}

void ZrDeleteSysFonts()
{
    if (gNormalFont) DeleteObject(gNormalFont);
    if (gBoldFont) DeleteObject(gBoldFont);
    gNormalFont = gBoldFont = nullptr;
}

void ZrCreateSysFonts()
{
    ZrDeleteSysFonts();
    int tahoma = ZrHasTahoma();
    int height = tahoma ? 13 : 14;
    const char* face = tahoma ? "Tahoma" : "MS Sans Serif";
    BYTE charset = static_cast<BYTE>(ZrGetLanguageCharset(GetRsLanguage()));
    for (int bold = 0; bold < 2; bold++) {
        HFONT font = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                 charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 VARIABLE_PITCH, face);
        (bold ? gBoldFont : gNormalFont) = font;
    }
}

HFONT ZrGetSysFont(int bold) { return bold ? gBoldFont : gNormalFont; }

void ZrSysTextExt(ZrWidget window, const char* text, int bold, int* width, int* height,
                  int* descent)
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
    if (width) *width = size.cx;
    if (height) *height = size.cy;
    if (descent) *descent = tm.tmDescent;
}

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
    // A window not on screen (a dialog being built) paints with the font when it is shown.
    const BOOL redraw = IsWindowVisible(ToHwnd(window));
    SendMessageA(ToHwnd(window), WM_SETFONT, reinterpret_cast<WPARAM>(ZrGetSysFont(bold)), redraw);
}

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

HBRUSH ZrCtlColor(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}
