// Drop target.
#include "kernel/arch/win32/sysdep/widget/droptarget.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/os/folder.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/timer.h"

// Takes files dropped on registered windows and hands their paths to the callback given for the
// window. A drop comes in through ZrDropTarget, the object OLE calls, or through
// ZrDropFilesMessage; both end in Queue, which stores a copy of the path and arms a timer.
// ZrDeliverDroppedFiles later empties the queue and runs the callbacks. gTargets records which
// windows want drops, and the shell route and the delayed OLE registration both consult it.
// ZrExitDropTargets has to run while OLE is still up, since it revokes the windows before ending
// OLE.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/droptarget");

namespace {

// One drop waiting for delivery. The name is held as a string of its own, because the buffers it
// comes from are gone by the time the timer runs.
struct DroppedFile {
    HWND owner;
    ZrDropCallback callback;
    std::string fileName;
};

// This queue, gTargets and gLaterForOle are made on first use and set back to null by
// ZrExitDropTargets, so their users test for null first.
std::vector<DroppedFile>* gQueue;
// Null means there is no gate: deliveries then never wait.
int32_t (*gBusy)();
std::unordered_map<HWND, ZrDropCallback>* gTargets;
bool gOleStarted;

constexpr size_t kAnsiDescriptor = sizeof(FILEDESCRIPTORA);               // 332 bytes
constexpr size_t kWideDescriptor = sizeof(FILEDESCRIPTORW);               // 592 bytes
// The name sits at the same offset in both descriptor forms, so TakeDescriptor finds it before it
// looks at the width. The sizes follow from it: 72 + 260 = 332 for the narrow form, 72 + 2 * 260 =
// 592 for the wide one.
constexpr size_t kDescriptorName = offsetof(FILEDESCRIPTORA, cFileName);  // 72
static_assert(kAnsiDescriptor == 332 && kWideDescriptor == 592, "file descriptor layout");
static_assert(offsetof(FILEDESCRIPTORW, cFileName) == kDescriptorName, "file descriptor layout");

void Queue(HWND owner, ZrDropCallback callback, const char* fileName)
{
    if (!gQueue) gQueue = new std::vector<DroppedFile>;
    gQueue->push_back({owner, callback, fileName});
    PutTimer(&ZrDeliverDroppedFiles, 100);
}

// The shell's list of dropped paths comes from another program: its offset and the list's end
// must lie inside the block.
bool DropListSound(HGLOBAL drop)
{
    // GlobalSize answers 0 for a bad handle, so this test also turns that case away before
    // anything is read.
    size_t size = GlobalSize(drop);
    if (size < sizeof(DROPFILES)) return false;
    const auto* head = static_cast<const DROPFILES*>(GlobalLock(drop));
    if (!head) return false;
    bool sound = false;
    size_t at = head->pFiles;
    const auto* bytes = reinterpret_cast<const uint8_t*>(head);
    size_t unit = head->fWide ? 2 : 1;
    if (at >= sizeof(DROPFILES) && at < size) {
        // Two zero characters in a row end the list.
        bool lastZero = false;
        // Steps by whole characters, and `i + unit <= size` keeps the second byte of a wide
        // character inside the block. For a narrow list holding only C:\a at offset 20, the zeros
        // at 24 and 25 end it; with the block cut after 24 the list counts as unsound.
        for (size_t i = at; i + unit <= size; i += unit) {
            bool zero = bytes[i] == 0 && (unit == 1 || bytes[i + 1] == 0);
            if (zero && lastZero) {
                sound = true;
                break;
            }
            lastZero = zero;
        }
    }
    GlobalUnlock(drop);
    return sound;
}

// The first name of the shell's list of dropped paths.
bool FirstDroppedPath(HDROP drop, char* path, UINT size)
{
    // The check comes before the first DragQueryFileA, which walks the list up to its closing
    // zeros and is not told where the block ends.
    if (!DropListSound(reinterpret_cast<HGLOBAL>(drop))) return false;
    if (DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0) == 0) return false;
    UINT length = DragQueryFileA(drop, 0, nullptr, 0);
    // The length leaves out the terminator, so it must stay below the size: a 400-byte buffer
    // takes 399 characters. A longer path is refused, not cut, since a cut path would name another
    // file.
    if (length == 0 || length >= size) return false;
    return DragQueryFileA(drop, 0, path, size) == length;
}

// Copies the stream into a new file; the file is removed again when it is not whole.
bool WriteStreamToFile(IStream* stream, const char* path)
{
    // CREATE_NEW fails when the file exists, so a file that appeared after TakeDescriptor's search
    // for a free name is still not overwritten.
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool whole = true;
    char buffer[1024];
    for (;;) {
        ULONG got = 0;
        HRESULT hr = stream->Read(buffer, sizeof buffer, &got);
        if (FAILED(hr)) {
            whole = false;
            break;
        }
        // A stream may hand over less than asked before its end; only nothing ends it.
        if (got == 0) break;
        DWORD written = 0;
        if (!WriteFile(file, buffer, got, &written, nullptr) || written != got) {
            whole = false;
            break;
        }
    }
    // The file is closed before it can be deleted, since it was opened without sharing and the
    // open handle would block the deletion. The call stands first in the `&&` so that it runs
    // after a failed copy too.
    whole = CloseHandle(file) && whole;
    if (!whole) DeleteFileA(path);
    return whole;
}

// The object's life is its reference count, which starts at 0: whoever makes one must call AddRef
// before passing it on, as ZrNewDropTarget does. Release deletes the object when the count comes
// back to 0, so it must live on the heap.
class ZrDropTarget : public IDropTarget {
public:
    ZrDropTarget(HWND owner, ZrDropCallback callback) : owner_(owner), callback_(callback) { }
    virtual ~ZrDropTarget() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
            *out = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        int32_t left = --count_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override
    {
        // Copy is offered whatever is being dragged, without a look at the data; a drop that holds
        // nothing usable is passed over later, in TakeDrop. Copy also tells the source to keep its
        // own file.
        if (effect) *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override
    {
        if (effect) *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        if (effect) *effect = DROPEFFECT_COPY;
        DragLeave();
        return data ? TakeDrop(data) : S_OK;
    }

private:
    HRESULT TakeDrop(IDataObject* data);
    HRESULT TakeDescriptor(IDataObject* data, const uint8_t* block, size_t size, bool wide);

    HWND owner_;
    // Fixed when the object is made. The WM_DROPFILES route looks its callback up in gTargets at
    // the time of the drop instead.
    ZrDropCallback callback_;
    int32_t count_ = 0;
};

// Picks one format, fetches its memory block and queues at most one file. Data in no known format,
// or which can't be fetched, is answered with S_OK and ignored; E_UNEXPECTED is kept for a file
// that could not be placed in the temporary folder.
HRESULT ZrDropTarget::TakeDrop(IDataObject* data)
{
    // Registering a name again gives the same number throughout the session, so asking at each
    // drop costs no new format.
    UINT ansi = RegisterClipboardFormatA("FileGroupDescriptor");
    UINT wide = RegisterClipboardFormatA("FileGroupDescriptorW");
    IEnumFORMATETC* formats = nullptr;
    if (FAILED(data->EnumFormatEtc(DATADIR_GET, &formats)) || !formats) return S_OK;
    formats->Reset();
    UINT chosen = 0;
    FORMATETC f;
    ULONG got = 0;
    // The first known format in the source's own order wins, so a source that lists its descriptor
    // ahead of CF_HDROP is read by descriptor.
    while (!chosen && formats->Next(1, &f, &got) == S_OK && got == 1) {
        // The enumerator leaves the target-device block to its caller, so it is freed for the
        // skipped formats as well.
        if (f.ptd) CoTaskMemFree(f.ptd);
        if (f.cfFormat == ansi || f.cfFormat == wide || f.cfFormat == CF_HDROP) chosen = f.cfFormat;
    }
    formats->Release();
    if (!chosen) return S_OK;

    FORMATETC want = {static_cast<CLIPFORMAT>(chosen), nullptr, DVASPECT_CONTENT, -1,
                      TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (FAILED(data->GetData(&want, &medium))) return S_OK;
    HRESULT result = S_OK;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        size_t size = GlobalSize(medium.hGlobal);
        // The block stays locked until TakeDescriptor has read it. DropListSound locks the same
        // handle again, which is fine because locks are counted.
        void* block = GlobalLock(medium.hGlobal);
        if (block) {
            if (chosen == CF_HDROP) {
                char path[400];
                if (FirstDroppedPath(static_cast<HDROP>(medium.hGlobal), path, sizeof path))
                    Queue(owner_, callback_, path);
            } else {
                result =
                    TakeDescriptor(data, static_cast<const uint8_t*>(block), size, chosen == wide);
            }
            GlobalUnlock(medium.hGlobal);
        }
    }
    ReleaseStgMedium(&medium);
    return result;
}

HRESULT ZrDropTarget::TakeDescriptor(IDataObject* data, const uint8_t* block, size_t size,
                                     bool wide)
{
    // The count and the first descriptor must lie inside the block the other program gave.
    size_t descriptor = wide ? kWideDescriptor : kAnsiDescriptor;
    // The block is a 4-byte count followed by the descriptors. A wide block that claims two files
    // must have at least 4 + 2 * 592 = 1188 bytes. The test below divides instead of multiplying,
    // so a huge count can't overflow.
    if (size < 4 + descriptor) return S_OK;
    uint32_t count = 0;
    memcpy(&count, block, 4);
    if (count == 0 || count > (size - 4) / descriptor) return S_OK;
    const uint8_t* at = block + 4 + kDescriptorName;
    std::string given;
    if (wide) {
        WCHAR name[MAX_PATH];
        memcpy(name, at, sizeof name);
        // The other program need not have ended the name, so the last character is forced to zero
        // before the name is read as a string.
        name[MAX_PATH - 1] = 0;
        char narrow[MAX_PATH * 2];
        // The buffer gives two bytes to each wide character; a name that needs more makes the
        // conversion return 0, and the drop is ignored.
        if (!WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow, nullptr, nullptr))
            return S_OK;
        given = narrow;
    } else {
        char name[MAX_PATH];
        memcpy(name, at, sizeof name);
        name[MAX_PATH - 1] = '\0';
        given = name;
    }
    char base[MAX_PATH];
    if (!ZrSafeDroppedName(given.c_str(), base, sizeof base)) {
        ZrLogLine(kZrSourceName, __LINE__, ("dropped file name refused: " + given).c_str());
        return S_OK;
    }

    char folder[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof folder, folder);
    if (n == 0 || n > MAX_PATH) return E_UNEXPECTED;
    std::string dir = folder;
    if (dir.back() != '\\' && dir.back() != '/') dir += '/';
    std::string path = dir + base;
    // The length is tested before the first look at the disk and again after the search below,
    // because the number adds five characters.
    if (path.size() >= MAX_PATH) return E_UNEXPECTED;
    // Looks for a free name by putting a number before the last dot: with plan.txt taken it tries
    // plan(001).txt, then plan(002).txt, up to 999. A name without a dot gets the number at its
    // end.
    if (ZrFileExistsQuiet(path.c_str())) {
        std::string name = base;
        size_t dot = name.find_last_of('.');
        std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
        std::string ext = dot == std::string::npos ? "" : name.substr(dot);
        bool open = false;
        for (int i = 1; i <= 999 && !open; i++) {
            char number[8];
            snprintf(number, sizeof number, "(%03d)", i);
            path = dir + stem + number + ext;
            open = !ZrFileExistsQuiet(path.c_str());
        }
        // Every name taken: fail rather than write over one of them.
        if (!open || path.size() >= MAX_PATH) return E_UNEXPECTED;
    }

    UINT contents = RegisterClipboardFormatA("FileContents");
    // Index 0 asks for the contents of the first file, which matches the first descriptor read
    // above. Only a stream is accepted.
    FORMATETC want = {static_cast<CLIPFORMAT>(contents), nullptr, DVASPECT_CONTENT, 0,
                      TYMED_ISTREAM};
    STGMEDIUM medium = {};
    if (FAILED(data->GetData(&want, &medium))) return S_OK;
    HRESULT result = S_OK;
    if (medium.tymed == TYMED_ISTREAM && medium.pstm) {
        // Queued only once the file is complete and closed, so the callback can open it.
        if (WriteStreamToFile(medium.pstm, path.c_str()))
            Queue(owner_, callback_, path.c_str());
        else
            result = E_UNEXPECTED;
    }
    ReleaseStgMedium(&medium);
    return result;
}

}  // namespace

// Cuts the name down step by step, then refuses what is still unfit: C:\dir\a.txt gives a.txt, and
// a name of dots alone ends up empty and gives 0. After a refusal out holds an empty string,
// provided it has room for one.
int ZrSafeDroppedName(const char* name, char* out, size_t size)
{
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (!name) return 0;
    // Only what follows the last folder or drive separator.
    const char* base = name;
    for (const char* p = name; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    std::string s = base;
    // The system drops trailing dots and blanks; a name must not change under it.
    while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    if (s.empty() || s == "." || s == "..") return 0;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 32 || strchr("<>\"|?*", c)) return 0;
    // The length must be below the size, which leaves a byte for the terminator; a name that is
    // too long is refused, not shortened.
    if (ZrIsDeviceName(s.c_str()) || s.size() >= size) return 0;
    memcpy(out, s.c_str(), s.size() + 1);
    return 1;
}

void* ZrNewDropTarget(ZrWidget window, ZrDropCallback callback)
{
    auto* target = new ZrDropTarget(reinterpret_cast<HWND>(window), callback);
    target->AddRef();
    return static_cast<IDropTarget*>(target);
}

namespace {

// Windows whose OLE registration waits for the main loop.
std::vector<HWND>* gLaterForOle;

// OLE is started once, at the first registration, and ZrExitDropTargets ends it once. After
// Release the target lives on OLE's reference alone; if the registration failed, Release deletes
// it.
int RegisterWithOle(HWND hwnd, ZrDropCallback callback)
{
    if (!gOleStarted) gOleStarted = SUCCEEDED(OleInitialize(nullptr));
    auto* target =
        static_cast<IDropTarget*>(ZrNewDropTarget(reinterpret_cast<ZrWidget>(hwnd), callback));
    // OLE holds its own reference from here on.
    HRESULT hr = RegisterDragDrop(hwnd, target);
    target->Release();
    return SUCCEEDED(hr) ? 1 : 0;
}

// The part both ways of registering share: it notes the callback and turns on WM_DROPFILES.
// Registering a window again replaces its entry in gTargets.
bool Accept(ZrWidget window, ZrDropCallback callback, const char* caller)
{
    if (!window) {
        ZR_NIL_PTR(caller);
        return false;
    }
    HWND hwnd = reinterpret_cast<HWND>(window);
    if (!gTargets) gTargets = new std::unordered_map<HWND, ZrDropCallback>;
    (*gTargets)[hwnd] = callback;
    DragAcceptFiles(hwnd, TRUE);
    return true;
}

}  // namespace

int ZrRegisterDropTarget(ZrWidget window, ZrDropCallback callback)
{
    if (!Accept(window, callback, "ZrRegisterDropTarget")) return 0;
    return RegisterWithOle(reinterpret_cast<HWND>(window), callback);
}

void ZrRegisterDropTargetLater(ZrWidget window, ZrDropCallback callback)
{
    if (!Accept(window, callback, "ZrRegisterDropTargetLater")) return;
    if (!gLaterForOle) gLaterForOle = new std::vector<HWND>;
    gLaterForOle->push_back(reinterpret_cast<HWND>(window));
    PutTimer(&ZrRegisterWaitingDropTargets, 1);
}

int32_t ZrRegisterWaitingDropTargets()
{
    if (!gLaterForOle) return 0;
    std::vector<HWND> waiting;
    // The list is emptied before OLE is called, so a window added meanwhile goes to the next round
    // and the loop's own list does not change under it.
    waiting.swap(*gLaterForOle);
    for (HWND hwnd : waiting) {
        // Revoked or destroyed meanwhile: nothing to register.
        if (!gTargets || !IsWindow(hwnd)) continue;
        // ZrRevokeDropTarget leaves the window in the waiting list; this lookup is what drops it.
        // It also picks up the latest callback.
        auto it = gTargets->find(hwnd);
        if (it != gTargets->end()) RegisterWithOle(hwnd, it->second);
    }
    return 0;
}

void ZrRevokeDropTarget(ZrWidget window)
{
    HWND hwnd = reinterpret_cast<HWND>(window);
    // The erase doubles as the test for a registered window, so a second call does nothing. For a
    // window still waiting for OLE, RevokeDragDrop merely fails.
    if (!hwnd || !gTargets || !gTargets->erase(hwnd)) return;
    RevokeDragDrop(hwnd);
    DragAcceptFiles(hwnd, FALSE);
}

void ZrDropFilesMessage(ZrWidget window, uintptr_t drop)
{
    HDROP handle = reinterpret_cast<HDROP>(drop);
    if (!handle) return;
    HWND hwnd = reinterpret_cast<HWND>(window);
    char path[400];
    if (gTargets && gTargets->count(hwnd) && FirstDroppedPath(handle, path, sizeof path))
        Queue(hwnd, (*gTargets)[hwnd], path);
    // Reached for a window that takes no drops as well, since the handle must be released either
    // way. Queue has copied the path by then.
    DragFinish(handle);
}

void ZrExitDropTargets()
{
    if (gTargets) {
        // Revoking makes OLE let go of its targets and has to come before OleUninitialize. Drops
        // still in the queue are discarded without a callback.
        for (auto& entry : *gTargets) RevokeDragDrop(entry.first);
        delete gTargets;
        gTargets = nullptr;
    }
    delete gQueue;
    gQueue = nullptr;
    delete gLaterForOle;
    gLaterForOle = nullptr;
    RemoveTimer(&ZrDeliverDroppedFiles);
    RemoveTimer(&ZrRegisterWaitingDropTargets);
    if (gOleStarted) OleUninitialize();
    gOleStarted = false;
}

int32_t ZrDeliverDroppedFiles()
{
    if (!gQueue || gQueue->empty()) return 0;
    // The gate is asked once per batch and before the queue is taken, so a busy answer leaves the
    // drops and their order as they were.
    if (gBusy && gBusy()) return 200;
    // A callback may open dialogs, during which new drops arrive: they wait for their own turn.
    std::vector<DroppedFile> due;
    due.swap(*gQueue);
    for (const DroppedFile& d : due)
        if (d.callback) d.callback(reinterpret_cast<ZrWidget>(d.owner), d.fileName.c_str());
    return 0;
}

void ZrSetDropDeliveryGate(int32_t (*busy)()) { gBusy = busy; }

// Counts only what still waits: the batch being delivered has already left the queue.
int ZrCountDroppedFiles() { return gQueue ? static_cast<int>(gQueue->size()) : 0; }
