/*
 * Reads menus, status texts and tree items out of another process and plays a user's menu keys,
 * clicks and file drops against it. Spy is the base: it hooks the thread that owns the window,
 * sends a query message and parses the text left in a named shared memory block. The menu
 * functions call Spy again around their synthetic input, so they follow what the program shows.
 * DragFileOnto works without Spy: it runs the system's modal drag loop in the calling thread,
 * where FileData supplies the file list and LetGo decides when to drop.
 */
#include "tests/harness/inproc.h"

#include <ole2.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tests/harness/harness.h"

namespace harness {

namespace {

std::string Beside(const char* file)
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + file;
}

// Empty fields are kept, so a record B, 0x1f, 0x1f, File gives three fields with the middle one
// empty. Spy relies on the count when it drops records with fewer than three.
std::vector<std::string> Fields(const std::string& record)
{
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
        size_t end = record.find('\x1f', at);
        fields.push_back(record.substr(at, end == std::string::npos ? end : end - at));
        if (end == std::string::npos) return fields;
        at = end + 1;
    }
}

// The flags go by position: five characters for separator, grayed, checked, submenu and
// highlighted, then the rectangle as four numbers. "-g--h10 20 110 40" is a greyed, highlighted
// entry 100 wide and 20 high. A shorter string leaves the remaining members at their defaults.
SpiedMenuItem Item(const std::string& flags, const std::string& text)
{
    SpiedMenuItem item;
    const size_t tab = text.find('\t');
    item.text = text.substr(0, tab);
    if (tab != std::string::npos) item.shortcut = text.substr(tab + 1);
    item.separator = flags.size() > 0 && flags[0] == 's';
    item.grayed = flags.size() > 1 && flags[1] == 'g';
    item.checked = flags.size() > 2 && flags[2] == 'c';
    item.subMenu = flags.size() > 3 && flags[3] == 'm';
    item.highlighted = flags.size() > 4 && flags[4] == 'h';
    if (flags.size() > 5)
        std::sscanf(flags.c_str() + 5, "%ld %ld %ld %ld", &item.rect.left, &item.rect.top,
                    &item.rect.right, &item.rect.bottom);
    return item;
}

}  // namespace

bool Spy(HWND window, Spied* out)
{
    *out = Spied {};
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &pid);
    if (!thread) return false;
    // Loaded on the first call and kept for the life of the process. A failed load is remembered
    // too, so later calls fail without trying again.
    static HMODULE library = LoadLibraryA(Beside("zrspy.dll").c_str());
    // A hook on another process's thread has to live in a DLL, which the system maps into that
    // process; a procedure of this executable would not do.
    auto hook = library ? reinterpret_cast<HOOKPROC>(
                              reinterpret_cast<void*>(GetProcAddress(library, "ZrSpyHook")))
                        : nullptr;
    if (!hook) return false;
    char name[64];
    std::snprintf(name, sizeof name, "ZrSpy-%lu", pid);
    const DWORD size = 1 << 16;
    HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
    if (!block) return false;
    auto* view = static_cast<char*>(MapViewOfFile(block, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    bool answered = false;
    if (view) {
        // Cleared before the query: if a block of this name already exists, the mapping opens it
        // with its old contents, and an old length would pass for an answer.
        std::memset(view, 0, size);
        HHOOK installed = SetWindowsHookExA(WH_CALLWNDPROC, hook, library, thread);
        DWORD_PTR result = 0;
        if (installed) {
            // A WH_CALLWNDPROC hook sees sent messages, not posted ones, so the query must be
            // sent. The call waits until the target's thread has handled it, so the block can be
            // read right after; a hung program ends the wait early, a slow one after 10 seconds.
            SendMessageTimeoutA(window, RegisterWindowMessageA("ZrSpyQuery"), 0, 0,
                                SMTO_ABORTIFHUNG, 10000, &result);
            UnhookWindowsHookEx(installed);
        }
        DWORD length = 0;
        std::memcpy(&length, view, 4);
        // The length is written by the other process, so it is capped at what fits behind its own
        // four bytes: 65536 - 4 = 65532.
        const std::string text(view + 4, std::min<DWORD>(length, size - 4));
        answered = length > 0;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\x1e', at);
            // Each record ends with 0x1e, so a tail without one, such as a text cut at the cap, is
            // dropped and not read as a short record.
            if (end == std::string::npos) break;
            std::vector<std::string> f = Fields(text.substr(at, end - at));
            at = end + 1;
            if (f.size() < 3) continue;
            if (f[0] == "B") out->bar.push_back(Item(f[1], f[2]));
            if (f[0] == "P") out->popup.push_back(Item(f[1], f[2]));
            if (f[0] == "S") out->status.push_back(f[2]);
            if (f[0] == "I") {
                SpiedTreeItem item;
                item.text = f[2];
                std::sscanf(f[1].c_str(), "%d %d %ld %ld %ld %ld", &item.state, &item.depth,
                            &item.rect.left, &item.rect.top, &item.rect.right, &item.rect.bottom);
                out->tree.push_back(item);
            }
        }
        UnmapViewOfFile(view);
    }
    CloseHandle(block);
    return answered;
}

bool MenuBarGreyed(HWND window)
{
    Spied spied;
    // The test for an empty bar is needed because all_of is true for an empty range.
    return Spy(window, &spied) && !spied.bar.empty() &&
           std::all_of(spied.bar.begin(), spied.bar.end(),
                       [](const SpiedMenuItem& item) { return item.grayed; });
}

bool WaitWhileMenuBarGreyed(HWND window, DWORD timeoutMs)
{
    bool greyed = MenuBarGreyed(window);
    for (const DWORD start = GetTickCount(); greyed && GetTickCount() - start < timeoutMs;
         Sleep(200))
        greyed = MenuBarGreyed(window);
    return !greyed;
}

std::vector<std::string> MenuTexts(const std::vector<SpiedMenuItem>& items)
{
    std::vector<std::string> texts;
    for (const SpiedMenuItem& item : items)
        if (!item.separator) texts.push_back(item.text);
    return texts;
}

namespace {

int HighlightedIndex(const Spied& shown)
{
    for (size_t i = 0; i < shown.popup.size(); ++i)
        if (shown.popup[i].highlighted) return int(i);
    return -1;
}

}  // namespace

bool HighlightMenuEntry(HWND window, const std::string& text, WORD key)
{
    Spied shown;
    // The limit of 40 key presses ends the walk when the highlight never lands on the entry, for
    // instance because the keys pass over it.
    for (int step = 0; step < 40; ++step) {
        if (!Spy(window, &shown)) return false;
        const int at = HighlightedIndex(shown);
        if (at >= 0 && shown.popup[size_t(at)].text == text) return true;
        bool listed = false;
        for (const SpiedMenuItem& item : shown.popup) listed = listed || item.text == text;
        if (!listed) return false;
        // SendInput feeds the system's input queue and names no window, so the program must have
        // the keyboard with its menu open. The release follows the press so that the key does not
        // stay down.
        for (DWORD flags : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
            INPUT in {};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = key;
            in.ki.dwFlags = flags;
            SendInput(1, &in, sizeof in);
        }
        // The step is taken once the program shows another entry highlighted.
        for (DWORD start = GetTickCount(); GetTickCount() - start < 3000; Sleep(30))
            if (Spy(window, &shown) && HighlightedIndex(shown) != at) break;
    }
    return false;
}

bool ClickMenuEntry(HWND window, const std::string& text)
{
    Spied shown;
    if (!Spy(window, &shown)) return false;
    for (const SpiedMenuItem& item : shown.popup) {
        if (item.text != text || item.grayed || item.rect.right <= item.rect.left) continue;
        SendMouseAt((item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2);
        // The menu takes the pointer's arrival before the press.
        for (DWORD start = GetTickCount(); GetTickCount() - start < 3000; Sleep(30)) {
            Spied now;
            if (!Spy(window, &now)) break;
            bool lit = false;
            for (const SpiedMenuItem& i : now.popup) lit = lit || (i.highlighted && i.text == text);
            if (lit) break;
        }
        // The wait above is bounded: after 3 seconds, or once Spy fails, the click is sent all the
        // same. True therefore means that the click was sent, not that the program acted on it.
        MouseClickAt((item.rect.left + item.rect.right) / 2,
                     (item.rect.top + item.rect.bottom) / 2);
        return true;
    }
    return false;
}

namespace {

// The shell's list of dropped files (CF_HDROP) for one path, as a file manager offers it.
class FileData : public IDataObject {
public:
    explicit FileData(const std::string& path) : path_(path) { }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
            *out = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Release counts but never deletes, because the object lives on the stack of DragFileOnto and
    // ends with that scope.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override { return --count_; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!format || !medium) return E_INVALIDARG;
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        // The two extra bytes are the path's own null and the one that ends the list: for C:\a.txt
        // that is 20 + 8 + 2 = 30 bytes.
        const size_t bytes = sizeof(DROPFILES) + path_.size() + 2;
        // GHND gives zeroed memory, which supplies both closing nulls and leaves fWide at 0, the
        // mark for a path in ANSI characters.
        HGLOBAL block = GlobalAlloc(GHND, bytes);
        if (!block) return E_OUTOFMEMORY;
        auto* head = static_cast<DROPFILES*>(GlobalLock(block));
        head->pFiles = sizeof(DROPFILES);
        std::memcpy(reinterpret_cast<char*>(head) + sizeof(DROPFILES), path_.c_str(), path_.size());
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        // With no release object named, the receiver owns the block and frees it, so each call
        // must allocate a new one.
        medium->pUnkForRelease = nullptr;
        ++gets_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        if (!format) return E_INVALIDARG;
        return format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK
                                                                               : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &format, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    int Gets() const { return gets_; }

private:
    std::string path_;
    ULONG count_ = 1;
    int gets_ = 0;
};

// Holds the file over the target for a moment and then lets go, as a user's drop. The hand moves
// a pixel to and fro while it holds: Wine's drag loop looks for the window under the pointer
// when the pointer moves, and a drag that never moves may end before it has found the target.
class LetGo : public IDropSource {
public:
    LetGo(int x, int y) : start_(GetTickCount()), x_(x), y_(y) { }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
            *out = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // The drag loop asks here whether to go on. Escape cancels, and a held left button continues
    // whatever the time. With the button up the drag lasts 800 ms from the construction of this
    // object, the pointer going to x + 1, x, x + 1 and so on, and then drops.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        if (escape) return DRAGDROP_S_CANCEL;
        if (keys & MK_LBUTTON) return S_OK;
        if (GetTickCount() - start_ < 800) {
            SendMouseAt(x_ + (++moves_ & 1), y_);
            return S_OK;
        }
        return DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    DWORD start_;
    int x_, y_;
    int moves_ = 0;
};

}  // namespace

bool DragFileOnto(HWND target, const std::string& path, std::string* why)
{
    RECT r {};
    if (!GetWindowRect(target, &r)) return false;
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // The pointer rests over the target before the drag starts, the button up: the file is held
    // there and let go.
    SendMouseAt(x, y);
    for (int i = 0; i < 100; ++i) {
        POINT at {};
        GetCursorPos(&at);
        if (at.x == x && at.y == y) break;
        Sleep(20);
    }
    // S_FALSE, for a thread where OLE is already initialised, counts as success as well and needs
    // its matching OleUninitialize.
    const bool started = SUCCEEDED(OleInitialize(nullptr));
    FileData data(path);
    LetGo source(x, y);
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT hr = DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect);
    if (started) OleUninitialize();
    if (why) {
        char text[160];
        std::snprintf(text, sizeof text, "drag ended with 0x%lx, effect %lu, %d reads of the list",
                      static_cast<unsigned long>(hr), effect, data.Gets());
        *why = text;
    }
    // The loop can end in a drop on a window that refuses it, which leaves no effect, and a target
    // can report an effect without having read the list. Hence all three conditions.
    return hr == DRAGDROP_S_DROP && effect != DROPEFFECT_NONE && data.Gets() > 0;
}

}  // namespace harness
