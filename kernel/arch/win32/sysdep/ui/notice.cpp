// Notices: the system message box relabelled with the caller's button texts. A creation hook
// catches the box's dialog, replaces its procedure for the time it is on screen, and on the
// initialisation message relabels, widens and centres the buttons. Unattended runs (automatic
// tests, batch autoload) get a random answer without a box, except for the error reporter's own
// dialog, which is always shown.
#include "kernel/arch/win32/sysdep/ui/notice.h"

#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/notice");

namespace {

struct NoticeButton {
    int id;             // IDOK, IDCANCEL, IDYES, IDNO; -1 without a button
    const char* label;  // the caller's key itself
    std::string text;   // what the button shows
    HWND button;
};

NoticeButton gButtons[3];
int gButtonCount = 0;

HHOOK gHook = nullptr;
HWND gDialog = nullptr;
bool gWatching = false;
WNDPROC gDialogProc = nullptr;

AutoLoadQueryFn gAutoLoadQuery = nullptr;
NoticeShownFn gNoticeShownHook = nullptr;
ProgramTitleFn gProgramTitle = nullptr;

constexpr int kButtonGap = 7;
constexpr int kTextMargin = 12;
constexpr int kBoxMargin = 28;

// Button texts, captions and texts by key are resource strings of the caller's package.
const char* LookupText(const char* package, const char* key) { return GetRs(package, key); }

bool IsNil(const char* label) { return !label || std::strcmp(label, "_nil") == 0; }

void FillButtons(const char* package, const char* label1, const char* label2, const char* label3)
{
    static const int kIds[3][3] = {{IDOK, -1, -1}, {IDOK, IDCANCEL, -1}, {IDYES, IDNO, IDCANCEL}};
    gButtonCount = IsNil(label2) ? 1 : IsNil(label3) ? 2 : 3;
    const char* labels[3] = {label1, label2, label3};
    for (int i = 0; i < 3; ++i) {
        NoticeButton& b = gButtons[i];
        b.id = kIds[gButtonCount - 1][i];
        b.label = i < gButtonCount ? labels[i] : nullptr;
        b.text = b.label ? LookupText(package, b.label) : "";
        b.button = nullptr;
    }
}

UINT BoxStyle(int32_t icon, int32_t defaultButton)
{
    static const UINT kTypes[3] = {MB_OK, MB_OKCANCEL, MB_YESNOCANCEL};
    UINT style = kTypes[gButtonCount - 1] | MB_TASKMODAL;
    if (defaultButton < 0 || defaultButton > gButtonCount) defaultButton = 0;
    if (defaultButton == 2) style |= MB_DEFBUTTON2;
    if (defaultButton == 3) style |= MB_DEFBUTTON3;
    switch (icon) {
    case kNoticeIconStop:
        style |= MB_ICONHAND;
        break;
    case kNoticeIconInfo:
        style |= MB_ICONASTERISK;
        break;
    case kNoticeIconQuestion:
        style |= MB_ICONQUESTION;
        break;
    case kNoticeIconWarning:
        style |= MB_ICONEXCLAMATION;
        break;
    default:
        break;
    }
    return style;
}

int OuterWidth(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return r.right - r.left;
}

// Relabels the buttons, widens those whose text does not fit, widens the box when the row does
// not fit, and centres the row; the text, icon and height stay as the system laid them out.
void LayOutButtons(HWND box)
{
    RECT client;
    GetClientRect(box, &client);
    int boxWidth = client.right - client.left;
    int total = kButtonGap * (gButtonCount - 1);
    for (int i = 0; i < gButtonCount; ++i) {
        NoticeButton& b = gButtons[i];
        if (!b.button) continue;
        int width = OuterWidth(b.button);
        if (b.text.empty() || b.text[0] != '#') SetWindowTextA(b.button, b.text.c_str());
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(b.button, WM_GETFONT, 0, 0));
        HDC dc = GetDC(b.button);
        if (font && dc) {
            HGDIOBJ old = SelectObject(dc, font);
            SIZE size {};
            GetTextExtentPoint32A(dc, b.text.c_str(), static_cast<int>(b.text.size()), &size);
            SelectObject(dc, old);
            if (size.cx + kTextMargin > width) {
                width = size.cx + kTextMargin;
                RECT r;
                GetWindowRect(b.button, &r);
                SetWindowPos(b.button, nullptr, 0, 0, width, r.bottom - r.top,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        if (dc) ReleaseDC(b.button, dc);
        total += width;
    }
    if (boxWidth < total + kBoxMargin) {
        RECT outer;
        GetWindowRect(box, &outer);
        int frame = (outer.right - outer.left) - boxWidth;
        boxWidth = total + kBoxMargin;
        SetWindowPos(box, nullptr, 0, 0, boxWidth + frame, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    int x = boxWidth / 2 - total / 2;
    for (int i = 0; i < gButtonCount; ++i) {
        NoticeButton& b = gButtons[i];
        if (!b.button) continue;
        RECT r;
        GetWindowRect(b.button, &r);
        POINT topLeft {r.left, r.top};
        ScreenToClient(box, &topLeft);
        SetWindowPos(b.button, nullptr, x, topLeft.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += OuterWidth(b.button) + kButtonGap;
    }
}

void PrepareBox(HWND box)
{
    if (ZrWidget main = ZrGetMainWindow()) ZrPutChild(main, ToWidget(box), "Popup", ZR_WK_POPUP);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        for (int i = 0; i < gButtonCount; ++i)
            if (gButtons[i].id == id) gButtons[i].button = child;
    }
    LayOutButtons(box);
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

LRESULT CALLBACK NoticeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&]() -> LRESULT {
        WNDPROC own = gDialogProc;
        if (msg == WM_INITDIALOG) {
            // The system sets its own button texts and places while it initialises; ours go
            // on top of them.
            LRESULT result = CallWindowProcA(own, hwnd, msg, wParam, lParam);
            PrepareBox(hwnd);
            return result;
        }
        return CallWindowProcA(own, hwnd, msg, wParam, lParam);
    });
}

bool IsDialogClass(HWND window)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof(name));
    return std::strcmp(name, "#32770") == 0;
}

LRESULT CALLBACK NoticeHook(int code, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&]() -> LRESULT {
        HWND window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_CREATEWND && gWatching) {
            if (!gDialog && IsDialogClass(window)) {
                gDialog = window;
            } else if (gDialog && window != gDialog) {
                gDialogProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
                    gDialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoticeProc)));
                gWatching = false;
            }
        } else if (code == HCBT_DESTROYWND && window == gDialog && gDialog) {
            if (gDialogProc)
                SetWindowLongPtrA(gDialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gDialogProc));
            if (ZrGetMainWindow()) ZrDeleteChild(ToWidget(gDialog));
            gDialog = nullptr;
            gDialogProc = nullptr;
        }
        CallNextHookEx(gHook, code, wParam, lParam);
        return 0;
    });
}

// A box shown for no window in particular is the main window's: modal to it and over it, so that
// keys pressed while it is up go to the box, and when it closes the system gives the main window
// its activation back. Under a modal dialog (the main window disabled) it is the dialog's.
HWND OwnerFor(ZrWidget parent)
{
    if (parent) return ToHwnd(parent);
    auto usable = [](HWND w) {
        return w && IsWindow(w) && IsWindowVisible(w) && IsWindowEnabled(w);
    };
    ZrWidget main = ZrGetMainWindow();
    if (HWND w = main ? ToHwnd(main) : nullptr; usable(w)) return w;
    if (HWND active = GetActiveWindow(); usable(active)) return active;
    return nullptr;
}

// The thread's other windows, shut while a box with an owner is up, as a box of no owner would
// shut them all: the box stays modal to the whole program.
std::vector<HWND> ShutOthers(HWND owner)
{
    struct Args {
        HWND owner;
        std::vector<HWND> shut;
    } args {owner, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) CALLBACK -> BOOL {
            auto* a = reinterpret_cast<Args*>(p);
            if (w != a->owner && IsWindowVisible(w) && IsWindowEnabled(w)) {
                EnableWindow(w, FALSE);
                a->shut.push_back(w);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&args));
    return args.shut;
}

const char* ProgramTitle()
{
    const char* title = gProgramTitle ? gProgramTitle() : nullptr;
    return title ? title : "Ostravend";
}

}  // namespace

const char* ZrDoNotice(const char* package, ZrWidget parent, const char* caption, const char* text,
                       int32_t icon, int32_t defaultButton, const char* label1, const char* label2,
                       const char* label3)
{
    if (!package || !text || !label1) {
        ZR_NIL_PTR("ZrDoNotice");
        return nullptr;
    }
    FillButtons(package, label1, label2, label3);

    bool unattended = IsAutoTestRunning() || (gAutoLoadQuery && gAutoLoadQuery());
    if (unattended && !IsErrorDialogShown()) {
        int n = gButtonCount == 1 ? 1 : RandomInt(1, gButtonCount);
        return gButtons[n - 1].label;
    }
    if (gNoticeShownHook) gNoticeShownHook();

    UINT style = BoxStyle(icon, defaultButton);
    gDialog = nullptr;
    gDialogProc = nullptr;
    gWatching = true;
    gHook = SetWindowsHookExA(WH_CBT, NoticeHook, nullptr, GetCurrentThreadId());
    const HWND active = GetActiveWindow(), focus = GetFocus();
    const HWND owner = OwnerFor(parent);
    const std::vector<HWND> shut = owner ? ShutOthers(owner) : std::vector<HWND> {};
    int answer = MessageBoxA(owner, text, caption ? caption : "", style);
    for (HWND w : shut)
        if (IsWindow(w)) EnableWindow(w, TRUE);
    // The window the user was in gets the activation back, when nothing took it, and its
    // keyboard: the plan's keys (Ctrl+Z, Escape for what is in hand) reach it at once.
    if (!GetActiveWindow() && active && IsWindow(active) && IsWindowEnabled(active))
        SetActiveWindow(active);
    if (focus && IsWindow(focus) && GetFocus() != focus && IsWindowEnabled(focus) &&
        GetAncestor(focus, GA_ROOT) == GetActiveWindow())
        SetFocus(focus);
    // What the box uncovered is painted before the next input: an object in hand drawn there
    // first would be painted over and leave its picture behind when it moves on.
    if (ZrWidget main = ZrGetMainWindow())
        RedrawWindow(ToHwnd(main), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (gHook) UnhookWindowsHookEx(gHook);
    gHook = nullptr;
    gWatching = false;
    // A box closed by a callback's unwind: the unwind goes on from here.
    ZrRethrowPendingUnwind();

    for (int i = 0; i < gButtonCount; ++i)
        if (gButtons[i].id == answer) return gButtons[i].label;
    return label1;
}

const char* ZrDoNoticeCaption(const char* package, ZrWidget parent, const char* caption,
                              const char* text, int32_t icon, int32_t defaultButton,
                              const char* label1, const char* label2, const char* label3)
{
    return ZrDoNotice(package, parent, caption, text, icon, defaultButton, label1, label2, label3);
}

const char* ZrDoNoticeRsCaption(const char* package, ZrWidget parent, const char* captionKey,
                                const char* textKey, int32_t icon, int32_t defaultButton,
                                const char* label1, const char* label2, const char* label3)
{
    const char* caption = captionKey ? LookupText(package, captionKey) : nullptr;
    const char* text = textKey ? LookupText(package, textKey) : nullptr;
    return ZrDoNotice(package, parent, caption, text, icon, defaultButton, label1, label2, label3);
}

const char* ZrDoNoticeText(const char* package, ZrWidget parent, const char* text, int32_t icon,
                           int32_t defaultButton, const char* label1, const char* label2,
                           const char* label3)
{
    return ZrDoNotice(package, parent, ProgramTitle(), text, icon, defaultButton, label1, label2,
                      label3);
}

const char* ZrDoNoticeRs(const char* package, ZrWidget parent, const char* textKey, int32_t icon,
                         int32_t defaultButton, const char* label1, const char* label2,
                         const char* label3)
{
    const char* text = textKey ? LookupText(package, textKey) : nullptr;
    return ZrDoNotice(package, parent, ProgramTitle(), text, icon, defaultButton, label1, label2,
                      label3);
}

int32_t ZrMessageBox(const char* text)
{
    return MessageBoxA(nullptr, text ? text : "", nullptr, MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

void ZrSetAutoLoadQuery(AutoLoadQueryFn query) { gAutoLoadQuery = query; }

void ZrSetNoticeShownHook(NoticeShownFn hook) { gNoticeShownHook = hook; }

void ZrSetProgramTitleSource(ProgramTitleFn title) { gProgramTitle = title; }

namespace {

const char* CaptionOnNoWindow(const char* package, const char* caption, const char* text,
                              int32_t icon, int32_t defaultButton, const char* label1,
                              const char* label2, const char* label3)
{
    return ZrDoNoticeCaption(package, nullptr, caption, text, icon, defaultButton, label1, label2,
                             label3);
}

const char* ResourceOnNoWindow(const char* package, const char* textKey, int32_t icon,
                               int32_t defaultButton, const char* label1, const char* label2,
                               const char* label3)
{
    return ZrDoNoticeRs(package, nullptr, textKey, icon, defaultButton, label1, label2, label3);
}

const char* ErrorOnMainWindow(const char* package, const char* caption, const char* text,
                              int32_t icon, int32_t defaultButton, const char* label1,
                              const char* label2, const char* label3)
{
    return ZrDoNoticeCaption(package, ZrGetMainWindow(), caption, text, icon, defaultButton, label1,
                             label2 ? label2 : "_nil", label3 ? label3 : "_nil");
}

void BoxWithoutCaption(const char* text) { ZrMessageBox(text); }

}  // namespace

void ZrInitNotices()
{
    SetNoticeFunctions(
        {&CaptionOnNoWindow, &ResourceOnNoWindow, &ErrorOnMainWindow, &BoxWithoutCaption});
}

int ZrErrorBox(const char* text)
{
    return MessageBoxA(nullptr, text, nullptr, MB_TASKMODAL | MB_ICONERROR);
}
