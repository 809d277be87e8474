// Push buttons: the button table, creation, the subclassed procedure, painting and the press.
#include "kernel/arch/win32/sysdep/widget/button.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

// A report of this module's given source name, once per site.
#define ZR_REPORT_AS(kind, source, ...)                                                  \
    do {                                                                                 \
        static int32_t zrOnce_ = 0;                                                      \
        if (zrOnce_ == 0) ZrDoErrorF((kind), (source), __LINE__, &zrOnce_, __VA_ARGS__); \
    } while (0)

namespace {

constexpr char kButtonSource[] = "kernel/arch/win32/sysdep/button";
constexpr char kGlyphSource[] = "kernel/arch/win32/sysdep/glyph";
constexpr rgb kContextDefault = 5u << 24;

struct ButtonRecord {
    ButtonInfo info {};
    ~ButtonRecord()
    {
        if (info.icon) DestroyIcon(info.icon);
        if (info.disabledIcon) DestroyIcon(info.disabledIcon);
        if (info.glyph) DeleteObject(info.glyph);
    }
};

std::unordered_map<HWND, std::unique_ptr<ButtonRecord>>* gButtons;
WNDPROC gStandardButtonProc;

FontWord UiFont() { return MakeFont(4, 0, 0); }

ButtonInfo* InfoOf(ZrWidget button)
{
    if (!button || !gButtons) return nullptr;
    auto it = gButtons->find(ToHwnd(button));
    return it == gButtons->end() ? nullptr : &it->second->info;
}

bool IsTextButton(const ButtonInfo* info)
{
    return info && !info->glyph && !info->icon && !info->imageId;
}

COLORREF ColourOr(rgb colour, int sysColour)
{
    return GetRgbKind(colour) == 5 ? GetSysColor(sysColour)
                                   : static_cast<COLORREF>(colour & 0xFFFFFF);
}

void DrawFrame(HDC dc, RECT* r, bool sunken, bool thin)
{
    UINT edge =
        thin ? (sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER) : (sunken ? EDGE_SUNKEN : EDGE_RAISED);
    DrawEdge(dc, r, edge, BF_RECT);
}

HICON LoadIconFile(const char* path)
{
    return static_cast<HICON>(LoadImageA(nullptr, path, IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
}

// A shared image of the program's resources, found once: shared images live as long as the
// process, and finding one again at every paint of a button was a round trip each time.
HANDLE SharedImage(int id, UINT type, int width, int height)
{
    static std::unordered_map<uint64_t, HANDLE> found;
    const uint64_t key = (static_cast<uint64_t>(type) << 56) ^
                         (static_cast<uint64_t>(static_cast<uint16_t>(width)) << 40) ^
                         (static_cast<uint64_t>(static_cast<uint16_t>(height)) << 24) ^
                         static_cast<uint16_t>(id);
    auto at = found.find(key);
    if (at != found.end()) return at->second;
    HANDLE image =
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), type, width, height, LR_SHARED);
    if (image) found.emplace(key, image);
    return image;
}

void DrawButtonImage(HDC dc, const ButtonInfo* info, bool enabled)
{
    const UINT disabled = enabled ? 0 : DSS_DISABLED;
    if (info->icon) {
        HICON icon = !enabled && info->disabledIcon ? info->disabledIcon : info->icon;
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 4, 4, 0, 0,
                   DST_ICON | disabled);
    } else if (info->glyph) {
        ZrDrawGlyph(dc, info->glyph, 4, 4, enabled);
    } else if (info->imageKind == 1) {
        int id = !enabled ? info->imageId : info->imageId + (info->hot ? 1 : 2);
        int w = 16, h = 16;
        ZrImageSizeForKind(info->imageSizeKind, &w, &h);
        HANDLE icon = SharedImage(id, IMAGE_ICON, w, h);
        if (icon)
            DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 4, 4, 0, 0,
                       DST_ICON | disabled);
    } else if (info->imageKind == 2) {
        HANDLE bitmap = SharedImage(info->imageId, IMAGE_BITMAP, 0, 0);
        if (bitmap)
            DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, 4, 4, 0, 0,
                       DST_BITMAP | disabled);
    }
}

void DrawButtonText(HDC dc, HWND hwnd, const ButtonInfo* info, const RECT& r, bool enabled)
{
    char text[201] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    if (!text[0]) return;
    HFONT font = ZrCreateFont(info->font, info->fontHeight, 0, 0);
    if (!font) return;
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &extent);
    int x = (r.right - r.left) / 2;
    int y = (r.bottom - r.top) / 2 + extent.cy / 2;
    UINT oldAlign = SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    const int n = static_cast<int>(strlen(text));
    if (enabled) {
        SetTextColor(dc, ColourOr(info->textColor, COLOR_BTNTEXT));
        TextOutA(dc, x, y, text, n);
    } else {
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        TextOutA(dc, x + 1, y + 1, text, n);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        TextOutA(dc, x, y, text, n);
    }
    SetBkMode(dc, oldMode);
    SetTextAlign(dc, oldAlign);
    SelectObject(dc, old);
    DeleteObject(font);
}

void DrawButton(HWND hwnd, const DRAWITEMSTRUCT* item)
{
    ButtonInfo* info = InfoOf(ToWidget(hwnd));
    if (!info || ZrGetWidgetKind(ToWidget(hwnd)) != ZR_WK_BUTTON) return;
    const bool enabled = !(item->itemState & ODS_DISABLED);
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    HDC dc = GetDC(hwnd);
    RECT r = {};
    GetClientRect(hwnd, &r);
    HBRUSH face = CreateSolidBrush(ColourOr(info->faceColor, COLOR_BTNFACE));
    FillRect(dc, &r, face);
    DeleteObject(face);
    if (IsTextButton(info))
        DrawButtonText(dc, hwnd, info, r, enabled);
    else
        DrawButtonImage(dc, info, enabled);
    r.right -= 1;
    r.bottom -= 1;
    if (info->isDefault) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        MoveToEx(dc, r.left, r.top, nullptr);
        LineTo(dc, r.right, r.top);
        LineTo(dc, r.right, r.bottom);
        LineTo(dc, r.left, r.bottom);
        LineTo(dc, r.left, r.top);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        InflateRect(&r, -1, -1);
    }
    if (pressed || !info->flat || info->hot) DrawFrame(dc, &r, pressed, info->thinBorder);
    if (focused && !info->noFocus) {
        RECT f = r;
        int inset = info->flat ? 1 : 2;
        InflateRect(&f, -inset, -inset);
        f.left += 1;
        DrawFocusRect(dc, &f);
    }
    ReleaseDC(hwnd, dc);
}

LRESULT ButtonMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    switch (msg) {
    case WM_DESTROY:
        if (gButtons) gButtons->erase(hwnd);
        ZrForgetWidgetCursor(w);
        ZrDeleteChild(w);
        return 0;
    case WM_SETCURSOR:
        if (ZrRestoreWidgetCursor(w, LOWORD(lParam))) return 1;
        break;
    case WM_SETFOCUS:
        if (!ZrIsButtonNoFocus(w)) ZrNotePopupFocus(w);
        break;
    case WM_DRAWITEM:
        if (!lParam) {
            ZR_REPORT_AS("ASSERT", kButtonSource, "%s", "ZrDrawButton");
            return 1;
        }
        DrawButton(hwnd, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return 1;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (ZrControlKeyMessage(w, msg, wParam, lParam)) return 0;
        break;
    case WM_MOUSEMOVE:
        if (ButtonInfo* info = InfoOf(w); info && !info->hot) {
            info->hot = 1;
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        break;
    case WM_MOUSELEAVE:
        ZrSetButtonHot(w, 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_LBUTTONUP:
        if (ZrIsButtonNoFocus(w)) {
            LRESULT answer = CallWindowProcA(gStandardButtonProc, hwnd, msg, wParam, lParam);
            // The focus goes back to the button's window, unless the press brought another one
            // to the front (a render's picture), which keeps it: moved back, the focus would
            // activate the button's window over it.
            if (GetActiveWindow() == GetAncestor(hwnd, GA_ROOT) && !ZrRestorePopupFocus(w) &&
                ZrGetMainWindow())
                ZrSetWidgetFocus(ZrGetMainWindow());
            return answer;
        }
        break;
    }
    return CallWindowProcA(gStandardButtonProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return ButtonMessage(hwnd, msg, wParam, lParam); });
}

}  // namespace

int ZrFontPixels(double size) { return static_cast<int>(std::floor(size * 7.0 / 6.0 + 0.5)); }
double ZrFontPoints(int pixels) { return pixels / (7.0 / 6.0); }

rgb ZrParseColorText(const char* text)
{
    if (!text || text[0] != '#' || strlen(text) != 7) return kContextDefault;
    for (int i = 1; i < 7; i++)
        if (!isxdigit(static_cast<unsigned char>(text[i]))) return kContextDefault;
    unsigned long value = strtoul(text + 1, nullptr, 16);
    return MakeRgb(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                   static_cast<int>(value & 0xFF));
}

void ZrInitButtonTable()
{
    if (!gButtons) gButtons = new std::unordered_map<HWND, std::unique_ptr<ButtonRecord>>;
}

void ZrFreeButtonTable()
{
    delete gButtons;
    gButtons = nullptr;
}

ButtonInfo* ZrGetButtonInfo(ZrWidget button) { return InfoOf(button); }

void ZrButtonTextSize(const ButtonInfo* info, const char* text, int* width, int* height)
{
    FontWord font = info ? info->font : UiFont();
    int pixels = info ? info->fontHeight : 13;
    // Measured on the screen's context: a button is made before any drawing window exists.
    HDC dc = GetDC(nullptr);
    RectValue extent = ScrnTextSurfaceDC(dc, pixels, font, 0, text ? text : "");
    ReleaseDC(nullptr, dc);
    *width = static_cast<int>(extent.width) + 24;
    *height = static_cast<int>(extent.height) + 9;
}

ZrWidget ZrCreateButton(ZrWidget parent, int x, int y, const char* label, const char* colorText,
                        int isDefault, int isCancel, ZrButtonCB callback)
{
    if (!label) {
        ZR_REPORT_AS("ASSERT", kButtonSource, "%s", "ZrCreateButton");
        label = "";
    }
    ZrInitButtonTable();
    auto record = std::make_unique<ButtonRecord>();
    ButtonInfo& info = record->info;
    info.callback = callback;
    info.font = UiFont();
    info.fontHeight = 13;
    info.faceColor = kContextDefault;
    info.textColor = kContextDefault;
    info.imageSizeKind = 1;
    info.isDefault = isDefault ? 1 : 0;
    info.isCancel = isCancel ? 1 : 0;

    const bool glyphLabel = label[0] == '#';
    const char* text = "";
    int width = 0, height = 0;
    if (!glyphLabel) {
        text = label[0] == '@' ? label + 1 : label;
        if (label[0] == '@') info.isDefault = 1;
        ZrButtonTextSize(&info, text, &width, &height);
    } else {
        char name[260];
        ExpandPathVars(name, label + 1);
        if (strstr(name, ".icn")) {
            info.glyph = ZrLoadGlyphBitmap(name, &width, &height);
        } else if (isdigit(static_cast<unsigned char>(label[1]))) {
            info.imageId = atoi(label + 1);
            HANDLE bitmap = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(info.imageId),
                                       IMAGE_BITMAP, 0, 0, LR_SHARED);
            BITMAP bm = {};
            if (bitmap && GetObjectA(bitmap, sizeof bm, &bm)) {
                info.imageKind = 2;
                width = bm.bmWidth;
                height = bm.bmHeight;
            } else {
                info.imageKind = 1;
                width = height = 16;
            }
        } else {
            info.icon = LoadIconFile(name);
            char root[260], ext[260], disabled[600];
            ModifyFileName(root, name, "r");
            ModifyFileName(ext, name, "e");
            snprintf(disabled, sizeof disabled, "%sDisabled%s", root, ext);
            if (strlen(disabled) < 260 && CanReadFile(disabled))
                info.disabledIcon = LoadIconFile(disabled);
            width = height = 16;
        }
        width += 8;
        height += 8;
    }
    DWORD style = WS_CHILD | BS_OWNERDRAW;
    if (!ZrIsToolboxControl(parent)) style |= WS_VISIBLE;
    HWND hwnd = CreateWindowExA(0, "button", text, style, x, y, width, height, ToHwnd(parent),
                                reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return nullptr;
    (*gButtons)[hwnd] = std::move(record);
    ZrPutChild(parent, ToWidget(hwnd), glyphLabel ? "GlyphButton" : "Button", ZR_WK_BUTTON);
    if (colorText) InfoOf(ToWidget(hwnd))->faceColor = ZrParseColorText(colorText);
    WNDPROC standard = ZrReplaceWndProc(hwnd, ZrButtonProc);
    if (!gStandardButtonProc) gStandardButtonProc = standard;
    return ToWidget(hwnd);
}

void ZrSetButtonLabel(ZrWidget button, const char* text)
{
    if (!button) {
        ZR_REPORT_AS("ASSERT", kButtonSource, "%s", "ZrSetButtonLabel");
        return;
    }
    if (text && text[0] == '#') return;
    SetWindowTextA(ToHwnd(button), text ? text : "");
    ZrFitButton(button);
}

void ZrFitButton(ZrWidget button)
{
    ButtonInfo* info = InfoOf(button);
    if (!info || info->glyph || info->icon) return;
    char text[201] = "";
    GetWindowTextA(ToHwnd(button), text, sizeof text);
    int width = 0, height = 0;
    ZrButtonTextSize(info, text, &width, &height);
    SetWindowPos(ToHwnd(button), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

void ZrSetButtonFont(ZrWidget button, FontWord font)
{
    ButtonInfo* info = InfoOf(button);
    if (!IsTextButton(info)) return;
    info->font = font;
    ZrFitButton(button);
}

void ZrSetButtonFontSize(ZrWidget button, double size)
{
    ButtonInfo* info = InfoOf(button);
    if (!IsTextButton(info)) return;
    info->fontHeight = ZrFontPixels(size);
    ZrFitButton(button);
}

// ---- One field each ----

void ZrSetButtonFaceColor(ZrWidget b, rgb colour)
{
    if (ButtonInfo* i = InfoOf(b)) i->faceColor = colour;
}
void ZrSetButtonFaceColorStr(ZrWidget b, const char* text)
{
    ZrSetButtonFaceColor(b, ZrParseColorText(text));
}
void ZrSetButtonNoFocus(ZrWidget b, int flag)
{
    if (ButtonInfo* i = InfoOf(b)) i->noFocus = flag ? 1 : 0;
}
int ZrIsButtonNoFocus(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->noFocus : 0; }
void ZrSetButtonFlat(ZrWidget b, int flag)
{
    if (ButtonInfo* i = InfoOf(b)) i->flat = flag ? 1 : 0;
}
int ZrIsButtonFlat(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->flat : 0; }
void ZrSetButtonThinBorder(ZrWidget b, int flag)
{
    if (ButtonInfo* i = InfoOf(b)) i->thinBorder = flag ? 1 : 0;
}
int ZrIsButtonThinBorder(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->thinBorder : 0; }
int ZrIsDefaultButton(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->isDefault : 0; }
int ZrIsCancelButton(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->isCancel : 0; }
void ZrSetButtonHot(ZrWidget b, int flag)
{
    if (ButtonInfo* i = InfoOf(b)) i->hot = flag ? 1 : 0;
}
int ZrIsButtonHot(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->hot : 0; }
void ZrSetButtonIcon(ZrWidget b, HICON__* icon)
{
    if (ButtonInfo* i = InfoOf(b)) i->icon = icon;
}
HICON__* ZrGetButtonIcon(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->icon : nullptr; }
void ZrSetButtonDisabledIcon(ZrWidget b, HICON__* icon)
{
    if (ButtonInfo* i = InfoOf(b)) i->disabledIcon = icon;
}
HICON__* ZrGetButtonDisabledIcon(ZrWidget b)
{
    return InfoOf(b) ? InfoOf(b)->disabledIcon : nullptr;
}
void ZrSetButtonGlyph(ZrWidget b, HBITMAP__* glyph)
{
    if (ButtonInfo* i = InfoOf(b)) i->glyph = glyph;
}
HBITMAP__* ZrGetButtonGlyph(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->glyph : nullptr; }
void ZrSetButtonImageId(ZrWidget b, int id)
{
    if (ButtonInfo* i = InfoOf(b)) i->imageId = id;
}
int ZrGetButtonImageId(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->imageId : 0; }
void ZrSetButtonImageKind(ZrWidget b, int kind)
{
    if (ButtonInfo* i = InfoOf(b); i && kind >= 0 && kind <= 3)
        i->imageKind = static_cast<uint32_t>(kind);
}
int ZrGetButtonImageKind(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->imageKind : 0; }
int ZrGetButtonImageSizeKind(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->imageSizeKind : 0; }
ZrButtonCB ZrGetButtonCallback(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->callback : nullptr; }
FontWord ZrGetButtonFont(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->font : UiFont(); }
int ZrGetButtonFontHeight(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->fontHeight : 11; }
rgb ZrGetButtonFaceColor(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->faceColor : kContextDefault; }
rgb ZrGetButtonTextColor(ZrWidget b) { return InfoOf(b) ? InfoOf(b)->textColor : kContextDefault; }

void ZrGetButtonText(ZrWidget b, char* buffer, int size)
{
    if (!buffer || size <= 0) return;
    buffer[0] = 0;
    if (b) GetWindowTextA(ToHwnd(b), buffer, size);
}

void ZrImageSizeForKind(int kind, int* width, int* height)
{
    *width = *height = kind == 2 ? 32 : 16;
}

void ZrButtonImageSize(ZrWidget b, int* width, int* height)
{
    ZrImageSizeForKind(ZrGetButtonImageSizeKind(b), width, height);
}

int ZrButtonCommand(ZrWidget control)
{
    if (!control || !ZrIsWidgetEnabled(control)) return 0;
    ZrButtonCB callback = ZrGetButtonCallback(control);
    if (!callback) return 0;
    ZrWidget target = control;
    if (const char* key = ZrGetWidgetKey(control)) target = ZrGetWidgetByKey(key);
    if (!callback(target)) return 0;
    return ZrHideEnclosingPopup(control);
}

// ---- .icn glyph images ----

uint8_t* ZrReadBitmapBits(FILE* file, const char* path, int* width, int* height, int* depth)
{
    int version = 0, w = 0, h = 0, d = 0, bitsPerItem = 0;
    *width = *height = *depth = 0;
    if (fscanf(file,
               "/* Format_version=%d, Width=%d, Height=%d, Depth=%d, Valid_bits_per_item=%d */ ",
               &version, &w, &h, &d, &bitsPerItem) != 5 ||
        w <= 0 || h <= 0 || d <= 0 || w > 4096 || h > 4096 || d > 32) {
        ZR_REPORT_AS("ERROR", kGlyphSource, "Bad glyph file (%s): unreadable header", path);
        return nullptr;
    }
    if (bitsPerItem != 16) ZR_REPORT_AS("ASSERT", kGlyphSource, "%s", "bad format");
    const size_t size = static_cast<size_t>(w) * h * d / 8 + 4;
    auto* bits = static_cast<uint8_t*>(calloc(size, 1));
    if (!bits) return nullptr;
    size_t at = 0;
    int item = 0;
    while (fscanf(file, "%i,", &item) == 1) {
        // A file with more items than its size allows is refused rather than read past the buffer.
        if (at + 2 > size) {
            free(bits);
            ZR_REPORT_AS("ERROR", kGlyphSource,
                         "Bad glyph file (%s): more items than %dx%d pixels of depth %d hold", path,
                         w, h, d);
            return nullptr;
        }
        bits[at++] = static_cast<uint8_t>(~(item >> 8) & 0xFF);
        bits[at++] = static_cast<uint8_t>(~item & 0xFF);
    }
    *width = w;
    *height = h;
    *depth = d;
    return bits;
}

uint8_t* ZrLoadBitmapBits(const char* name, int* width, int* height, int* depth)
{
    if (!name) {
        ZR_REPORT_AS("ASSERT", kGlyphSource, "(sysdep) nil ptr in %s", "ZrLoadBitmapBits");
        return nullptr;
    }
    *width = *height = *depth = 0;
    char home[600];
    snprintf(home, sizeof home, "$ZR_HOME%s", name);
    char path[260];
    ExpandPathVars(path, home);
    FILE* file = fopen(path, "r");
    if (!file) {
        ZR_REPORT_AS("ERROR", kGlyphSource, "Can't find file (%s). Last parsed resource: %s %s %s",
                     path, "", "", "");
        return nullptr;
    }
    uint8_t* bits = ZrReadBitmapBits(file, path, width, height, depth);
    fclose(file);
    return bits;
}

HBITMAP__* ZrLoadGlyphBitmap(const char* name, int* width, int* height)
{
    int depth = 0;
    uint8_t* bits = ZrLoadBitmapBits(name, width, height, &depth);
    if (!bits) return nullptr;
    HBITMAP bitmap = CreateBitmap(*width, *height, 1, depth, bits);
    free(bits);
    return bitmap;
}

void ZrDrawGlyph(HDC__* dc, HBITMAP__* bitmap, int x, int y, int enabled)
{
    if (!dc || !bitmap) {
        ZR_REPORT_AS("ASSERT", kGlyphSource, "(sysdep) nil ptr in %s", "ZrDrawGlyph");
        return;
    }
    if (enabled) {
        ZrSetLtGrayBkColor(dc);
    } else {
        SetBkColor(dc, 0xFFFFFF);
    }
    HDC memory = CreateCompatibleDC(dc);
    SetMapMode(memory, GetMapMode(dc));
    HGDIOBJ old = SelectObject(memory, bitmap);
    BITMAP bm = {};
    GetObjectA(bitmap, sizeof bm, &bm);
    POINT size = {bm.bmWidth, bm.bmHeight};
    DPtoLP(dc, &size, 1);
    POINT origin = {0, 0};
    DPtoLP(memory, &origin, 1);
    BitBlt(dc, x, y, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
    if (!enabled) {
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
        BitBlt(dc, x, y, size.x, size.y, memory, origin.x, origin.y, 0xB8074A);
        SelectObject(dc, oldBrush);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
}
