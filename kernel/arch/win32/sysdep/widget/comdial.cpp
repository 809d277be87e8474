// Common dialogs.
#include "kernel/arch/win32/sysdep/widget/comdial.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "kernel/arch/win32/sysdep/os/lazysys.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"

#include <shlobj.h>

#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"

// Runs the Windows dialogs for files, folders and colours and turns their answers into the
// program's own types. Opening and saving share RunFileDialog, whose hook procedure positions the
// dialog and passes its events to the caller's optional FileDialogHook. Each dialog gets the given
// owner or else the main window, and a ZrOwnerChainDisabled object lives for as long as it is
// open. That object is gone before ZrRethrowPendingUnwind is called, and only then is the result
// returned.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/comdial");

namespace {

// A dialog asked for without an owner belongs to the main window: unowned, it could go behind it.
ZrWidget OwnerOrMain(ZrWidget owner) { return owner ? owner : ZrGetMainWindow(); }

// The file name buffer the file dialogs are given: the callers' path buffers hold 260 bytes.
constexpr DWORD kFileNameSize = 256;

// The owner exactly as the caller gave it, null included, set before OwnerOrMain replaces it. The
// hook procedure uses it to tell a dialog explicitly asked for by the main window from one without
// an owner.
ZrWidget gFileDialogOwner;
// The owners with a folder dialog open now. Allocated for the first and deleted with the last.
std::unordered_set<ZrWidget>* gBrowsing;
// Handed to the colour dialog, which writes the user's custom colours back into it, so they last
// from one call to the next. Entry 0 is overwritten with the starting colour each time.
COLORREF gCustomColors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                              0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                              0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

void FileDialogInit(HWND child, FileDialogHook* hook)
{
    // Keeps the template window from painting over the dialog's own controls beside it.
    SetWindowLongPtrA(child, GWL_STYLE, GetWindowLongPtrA(child, GWL_STYLE) | WS_CLIPSIBLINGS);
    ZrCallFileDialogAttach(hook, ToWidget(child));
    // The attach callback has to run first, since this fits the window to the controls it made.
    // The width is then set to the dialog's client width, which the fitting would otherwise undo.
    ZrAutoSizeWidget(ToWidget(child), 6);
    RECT frame;
    GetClientRect(GetParent(child), &frame);
    ZrSetWidgetWidth(ToWidget(child), frame.right);
}

// The dialog moves the template's controls below its own once they are made but may leave the
// template window as it was: it grows to hold them, or they are clipped away unseen.
void HoldTemplateControls(HWND child)
{
    RECT own;
    // Window rectangles are in screen coordinates for parent and children alike, so their bottoms
    // compare directly.
    GetWindowRect(child, &own);
    LONG bottom = own.bottom;
    for (HWND w = GetWindow(child, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(w, &r);
        bottom = std::max(bottom, r.bottom);
    }
    // Grows only, never shrinks. A template from 300 to 400 holding a control that ends at 460
    // becomes 160 high. HWND_BOTTOM puts it behind the dialog's other children.
    if (bottom > own.bottom)
        SetWindowPos(child, HWND_BOTTOM, 0, 0, own.right - own.left, bottom - own.top,
                     SWP_NOMOVE | SWP_NOACTIVATE);
}

// The dialog lies within the work area of the monitor it opens on: a preview beside the list
// makes it tall, and placed over its owner it would reach below the screen. Moved in, and cut
// to the area where it is larger.
void KeepOnWorkArea(HWND dialog)
{
    RECT r;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(dialog, &r) ||
        !GetMonitorInfoA(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& area = monitor.rcWork;
    // Size is limited before position: std::clamp needs its lower bound not above its upper one,
    // which holds only once w and h fit the area. With an area from 0 to 1040, a dialog 700 high
    // at 500 keeps its height and moves up to 340.
    const LONG w = std::min(r.right - r.left, area.right - area.left);
    const LONG h = std::min(r.bottom - r.top, area.bottom - area.top);
    const LONG x = std::clamp(r.left, area.left, area.right - w);
    const LONG y = std::clamp(r.top, area.top, area.bottom - h);
    if (x == r.left && y == r.top && w == r.right - r.left && h == r.bottom - r.top) return;
    SetWindowPos(dialog, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window passed in is the template child; the dialog itself is its parent. Returning 0 leaves
// each message to the dialog's default handling.
UINT_PTR CALLBACK ZrFileDialogHook(HWND child, UINT msg, WPARAM, LPARAM lParam)
{
    return ZrGuardCallback<UINT_PTR>(0, [&]() -> UINT_PTR {
        if (msg == WM_INITDIALOG) {
            ZrWidget canvas = ZrGetWidget("ZR", "Main", "DrawCanvas");
            // Only a dialog explicitly owned by the main window is put at the canvas corner, 5
            // pixels in. Others stay where Windows opened them.
            if (gFileDialogOwner && gFileDialogOwner == ZrGetWidget("ZR", "Main", "Window") &&
                canvas) {
                RECT r;
                GetWindowRect(ToHwnd(canvas), &r);
                SetWindowPos(GetParent(child), nullptr, r.left + 5, r.top + 5, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER);
            }
            auto* ofn = reinterpret_cast<OPENFILENAMEA*>(lParam);
            if (auto* hook = reinterpret_cast<FileDialogHook*>(ofn->lCustData)) {
                // Kept in the window's user data for the later notifications. Zero there means
                // that no hook was given, which is how they decide whether there is anything to
                // do.
                SetWindowLongPtrA(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hook));
                FileDialogInit(child, hook);
            }
        } else if (msg == WM_NOTIFY &&
                   reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(CDN_INITDONE)) {
            // The template grows first and the whole dialog is then moved into the work area.
            // CDN_INITDONE comes once the dialog has arranged its controls, so both see the final
            // layout.
            if (GetWindowLongPtrA(child, GWLP_USERDATA)) HoldTemplateControls(child);
            KeepOnWorkArea(GetParent(child));
        } else if (msg == WM_NOTIFY &&
                   reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(CDN_SELCHANGE)) {
            auto* hook = reinterpret_cast<FileDialogHook*>(GetWindowLongPtrA(child, GWLP_USERDATA));
            if (hook) {
                char path[kComDialPathSize] = "";
                LRESULT n = SendMessageA(GetParent(child), CDM_GETFILEPATH, sizeof path,
                                         reinterpret_cast<LPARAM>(path));
                // The message answers with the length needed, or a negative number on failure.
                // Only a path that surely fits the buffer reaches the select callback.
                if (n >= 1 && n < LRESULT(sizeof path)) ZrCallFileDialogSelect(hook, path);
            }
        }
        return 0;
    });
}

char* RunFileDialog(char* path, ZrWidget owner, const strpseq* filters, int* filterIndex,
                    const char* defaultExtension, const char* initialFolder, FileDialogHook* hook,
                    bool save)
{
    // path is both input and output: its content is the file name the dialog starts with, so it
    // must hold a terminated string, if only an empty one.
    if (!path) {
        ZR_NIL_PTR(save ? "ZrChooseSaveFile" : "ZrChooseOpenFile");
        return nullptr;
    }
    if (IsAutoTestRunning()) return nullptr;
    gFileDialogOwner = owner;
    owner = OwnerOrMain(owner);
    // ofn only points into this string, so it has to live until the dialog returns.
    std::string filter = ZrFilterString(filters);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ToHwnd(owner);
    ofn.hInstance = GetModuleHandleA(nullptr);
    ofn.lpstrFilter = filter.c_str();
    // Windows counts filters from 1 and callers from 0: a caller's 0 goes in as 1, and a 2 coming
    // back is stored as 1. Without filterIndex the first filter is used.
    ofn.nFilterIndex = filterIndex ? DWORD(*filterIndex + 1) : 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = kFileNameSize;
    ofn.lpstrInitialDir = initialFolder;
    ofn.lpfnHook = ZrFileDialogHook;
    BOOL ok;
    {
        // The block ends this object's life before the owner is brought to the front below, since
        // a window still disabled could not take over properly.
        const ZrOwnerChainDisabled held(owner);
        if (save) {
            ofn.Flags = OFN_EXPLORER | OFN_NOREADONLYRETURN | OFN_SHAREAWARE | OFN_ENABLEHOOK |
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
            ofn.lpstrDefExt = defaultExtension;
            ok = ZrGetSaveFileName(&ofn);
        } else {
            ofn.Flags = OFN_EXPLORER | OFN_SHAREAWARE | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                        OFN_ENABLEHOOK | OFN_HIDEREADONLY;
            // Only the open dialog carries a hook; for saving, lCustData stays 0 and the hook
            // procedure just places the dialog.
            ofn.lCustData = reinterpret_cast<LPARAM>(hook);
            ok = ZrGetOpenFileName(&ofn);
        }
    }
    ZrRethrowPendingUnwind();
    // The window that asked is in front again when the dialog closes, whatever the window system
    // activated meanwhile: a dialog left behind the main window hides its OK from the user.
    if (ofn.hwndOwner && IsWindowVisible(ofn.hwndOwner)) {
        SetWindowPos(ofn.hwndOwner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetActiveWindow(ofn.hwndOwner);
    }
    // Failure and cancelling look the same to the caller, and filterIndex then keeps its value.
    if (!ok) return nullptr;
    if (filterIndex) *filterIndex = int(ofn.nFilterIndex) - 1;
    return path;
}

int CALLBACK ZrBrowseFolderCallback(HWND window, UINT msg, LPARAM lParam, LPARAM data)
{
    if (msg == BFFM_INITIALIZED) {
        // data is the starting folder given in BROWSEINFOA::lParam; TRUE says that it is a path
        // and not an item list.
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
    } else if (msg == BFFM_SELCHANGED) {
        char path[MAX_PATH] = "";
        // Items without a file system path leave the status text as it was.
        if (SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
            SendMessageA(window, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

}  // namespace

std::string ZrFilterString(const strpseq* filters)
{
    // Built to the list's length: no filter list is cut.
    std::string text;
    // Both bounds are inclusive. One pair "Text files" and "*.txt" gives the two strings, each
    // with its zero, and a closing zero; a null list gives just the closing zero. Null cells are
    // skipped, and a null key or value becomes an empty string.
    if (filters)
        for (int i = filters->first; i <= filters->last; i++) {
            const StrPair* pair = filters->cells[i];
            if (!pair) continue;
            text += pair->key ? pair->key : "";
            text += '\0';
            text += pair->value ? static_cast<const char*>(pair->value) : "";
            text += '\0';
        }
    text += '\0';
    return text;
}

char* ZrChooseOpenFile(char* path, ZrWidget owner, const strpseq* filters, int* filterIndex,
                       const char* initialFolder, FileDialogHook* hook)
{
    return RunFileDialog(path, owner, filters, filterIndex, nullptr, initialFolder, hook, false);
}

char* ZrChooseSaveFile(char* path, ZrWidget owner, const strpseq* filters, int* filterIndex,
                       const char* defaultExtension, const char* initialFolder)
{
    return RunFileDialog(path, owner, filters, filterIndex, defaultExtension, initialFolder,
                         nullptr, true);
}

char* ZrChooseWritableSaveFile(char* path, ZrWidget owner, const strpseq* filters, int* filterIndex,
                               const char* defaultExtension, const char* initialFolder, int warn)
{
    for (;;) {
        char* chosen =
            ZrChooseSaveFile(path, owner, filters, filterIndex, defaultExtension, initialFolder);
        // Asks again until the file can be written or the user cancels. The same path buffer is
        // used each time, so the next dialog starts from the refused name. During an automatic
        // test the null answer ends the loop at once.
        if (!chosen || CanWriteFile(chosen, warn)) return chosen;
    }
}

char* ZrChooseFolder(char* path, ZrWidget owner, const char* title, const char* initialFolder)
{
    if (!path) {
        ZR_NIL_PTR("ZrChooseFolder");
        return nullptr;
    }
    if (!gBrowsing) gBrowsing = new std::unordered_set<ZrWidget>;
    // A second request for an owner that is already browsing gets null, just like a cancelled one.
    // Null counts as an owner of its own here.
    if (!gBrowsing->insert(owner).second) return nullptr;
    char* result = nullptr;
    // The shell's allocator, needed to free the item list that SHBrowseForFolderA returns.
    IMalloc* allocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
        char initial[kComDialPathSize] = "";
        if (initialFolder) {
            mSafeStrCpyAt(kZrSourceName, __LINE__, initial, sizeof initial,
                          MakeAbsolutePath(initialFolder));
            if (IsDirectory(initial) != 1) {
                char folder[kComDialPathSize];
                ModifyFileName(folder, initial, "h");
                // Both arrays are kComDialPathSize long, so copying the whole of one fits the
                // other.
                memcpy(initial, folder, sizeof initial);
            }
        }
        char display[kComDialPathSize] = "";
        BROWSEINFOA info = {};
        info.hwndOwner = ToHwnd(OwnerOrMain(owner));
        const ZrOwnerChainDisabled held(OwnerOrMain(owner));
        info.pszDisplayName = display;
        info.lpszTitle = title;
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_NEWDIALOGSTYLE;
        info.lpfn = ZrBrowseFolderCallback;
        // The callback reads this buffer while the dialog runs, which is fine for a local because
        // the call returns only after the dialog has closed.
        info.lParam = reinterpret_cast<LPARAM>(initial);
        if (LPITEMIDLIST chosen = SHBrowseForFolderA(&info)) {
            char folder[MAX_PATH] = "";
            // A choice without a file system path leaves result null, but the item list is freed
            // either way.
            if (SHGetPathFromIDListA(chosen, folder)) {
                mSafeStrCpyAt(kZrSourceName, __LINE__, path, kComDialPathSize, folder);
                result = path;
            }
            allocator->Free(chosen);
        }
        allocator->Release();
    }
    // Done before ZrRethrowPendingUnwind, so that the owner can browse again even if that call
    // does not come back.
    gBrowsing->erase(owner);
    if (gBrowsing->empty()) {
        delete gBrowsing;
        gBrowsing = nullptr;
    }
    ZrRethrowPendingUnwind();
    return result;
}

rgb ZrChooseColor(ZrWidget owner, rgb colour)
{
    if (IsAutoTestRunning())
        return MakeRgb(RandomInt(0, 255), RandomInt(0, 255), RandomInt(0, 255));
    COLORREF initial = RGB(GetRgbRed(colour), GetRgbGreen(colour), GetRgbBlue(colour));
    gCustomColors[0] = initial;
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = ToHwnd(OwnerOrMain(owner));
    cc.rgbResult = initial;
    cc.lpCustColors = gCustomColors;
    // CC_RGBINIT makes the dialog start from rgbResult; without it the caller's colour would be
    // ignored.
    cc.Flags = CC_RGBINIT;
    BOOL ok;
    {
        const ZrOwnerChainDisabled held(OwnerOrMain(owner));
        // The overload taking a CHOOSECOLORA pointer, not a recursive call.
        ok = ZrChooseColor(&cc);
    }
    ZrRethrowPendingUnwind();
    if (!ok) return colour;
    return MakeRgb(GetRValue(cc.rgbResult), GetGValue(cc.rgbResult), GetBValue(cc.rgbResult));
}

// The entries are COLORREF values, with red in the lowest byte, not values of the type rgb. The
// pointer is to the live array, so its content changes with the next colour dialog.
const uint32_t* ZrGetCustomColors() { return reinterpret_cast<const uint32_t*>(gCustomColors); }

// All members start null, and the two call functions below skip a null callback, so a caller sets
// only what it needs. The hook must outlive the dialog it is given to.
FileDialogHook* ZrNewFileDialogHook() { return new FileDialogHook {}; }

void ZrCallFileDialogAttach(FileDialogHook* hook, ZrWidget childDialog)
{
    if (hook && hook->attach) hook->attach(hook, childDialog);
}

void ZrCallFileDialogSelect(FileDialogHook* hook, const char* path)
{
    // From the dialog, path is a local buffer of the hook procedure: a callback that wants to keep
    // it must copy it.
    if (hook && hook->select) hook->select(hook, path);
}
