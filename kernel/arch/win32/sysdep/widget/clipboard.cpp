// Copy and paste.
#include "kernel/arch/win32/sysdep/widget/clipboard.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/os/shellsvc.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"

namespace {

UINT gGroupFormat;
UINT gGroupRefsFormat;
char gCopyName[MAX_PATH];
char gPasteName[MAX_PATH];
std::vector<void (*)()>* gListeners;
HWND gOwner;

const char kFrameMark[4] = {'Z', 'r', 'G', 'p'};
constexpr uint32_t kFrameVersion = 1;

uint32_t Crc32(const uint8_t* bytes, size_t length)
{
    static uint32_t table[256];
    if (table[1] == 0)
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; i++) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutWord(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; i++) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetWord(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Before the main window exists (and in tests) the clipboard still needs an owner window, or
// nothing can be put on it.
HWND Owner()
{
    if (HWND main = reinterpret_cast<HWND>(ZrGetWidgetExact("ZR", "Main", "Window"))) return main;
    if (!gOwner || !IsWindow(gOwner))
        gOwner = CreateWindowExA(0, "STATIC", "clipboard", 0, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    return gOwner;
}

// Movable shared memory with a copy of the bytes; null when it cannot be had.
HGLOBAL SharedCopy(const void* bytes, size_t length)
{
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, length ? length : 1);
    if (!block) return nullptr;
    void* at = GlobalLock(block);
    if (!at) {
        GlobalFree(block);
        return nullptr;
    }
    if (length) memcpy(at, bytes, length);
    GlobalUnlock(block);
    return block;
}

int PutBlock(HGLOBAL block, UINT format)
{
    if (SetClipboardData(format, block)) return 1;
    GlobalFree(block);
    return 0;
}

// The whole file in a framed shared block; null when it cannot be read whole.
HGLOBAL ReadFramedFile(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    HGLOBAL block = nullptr;
    LARGE_INTEGER size {};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
        static_cast<uint64_t>(size.QuadPart) <= kGroupMaxBytes) {
        size_t length = static_cast<size_t>(size.QuadPart);
        std::vector<uint8_t> bytes(length);
        DWORD got = 0;
        if (ReadFile(file, bytes.data(), static_cast<DWORD>(length), &got, nullptr) &&
            got == length) {
            block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, kGroupFrameHeader + length);
            void* at = block ? GlobalLock(block) : nullptr;
            if (at) {
                ZrFrameGroupData(bytes.data(), length, at);
                GlobalUnlock(block);
            } else if (block) {
                GlobalFree(block);
                block = nullptr;
            }
        }
    }
    CloseHandle(file);
    return block;
}

}  // namespace

void ZrRegisterClipboardFormats()
{
    gGroupFormat = RegisterClipboardFormatA("Ostravend Group");
    gGroupRefsFormat = RegisterClipboardFormatA("Ostravend Group And Refs");
}

uint32_t ZrGroupClipboardFormat() { return gGroupFormat; }
uint32_t ZrGroupRefsClipboardFormat() { return gGroupRefsFormat; }
int ZrIsGroupOnClipboard() { return gGroupFormat && IsClipboardFormatAvailable(gGroupFormat); }
int ZrIsGroupRefsOnClipboard()
{
    return gGroupRefsFormat && IsClipboardFormatAvailable(gGroupRefsFormat);
}

char* ZrClipboardTempFileName() { return ZrTempFileName(gCopyName); }

int ZrOpenClipboard()
{
    // Another program (a clipboard viewer told of the last change) may hold it a moment.
    HWND owner = Owner();
    for (int attempt = 0; attempt < 10; attempt++) {
        if (OpenClipboard(owner)) return 1;
        Sleep(20);
    }
    return 0;
}

void ZrCloseClipboard() { CloseClipboard(); }
void ZrEmptyClipboard() { EmptyClipboard(); }

int ZrClipboardPutBytes(const void* bytes, size_t length, uint32_t format)
{
    if (!bytes && length) return 0;
    HGLOBAL block = SharedCopy(bytes, length);
    return block ? PutBlock(block, format) : 0;
}

int ZrClipboardPutLocale(uint32_t locale)
{
    return ZrClipboardPutBytes(&locale, sizeof locale, CF_LOCALE);
}

void ZrFrameGroupData(const void* bytes, size_t length, void* out)
{
    auto* at = static_cast<uint8_t*>(out);
    memcpy(at, kFrameMark, 4);
    PutWord(at + 4, kFrameVersion);
    PutWord(at + 8, static_cast<uint32_t>(length));
    PutWord(at + 12, Crc32(static_cast<const uint8_t*>(bytes), length));
    if (length) memcpy(at + kGroupFrameHeader, bytes, length);
}

const uint8_t* ZrGroupFramePayload(const void* block, size_t blockSize, size_t* length)
{
    const auto* at = static_cast<const uint8_t*>(block);
    if (!at || blockSize < kGroupFrameHeader || memcmp(at, kFrameMark, 4) != 0) return nullptr;
    if (GetWord(at + 4) != kFrameVersion) return nullptr;
    // The block may be larger than asked for, never smaller than the count it carries.
    size_t count = GetWord(at + 8);
    if (count == 0 || count > kGroupMaxBytes || count > blockSize - kGroupFrameHeader)
        return nullptr;
    const uint8_t* payload = at + kGroupFrameHeader;
    if (Crc32(payload, count) != GetWord(at + 12)) return nullptr;
    if (length) *length = count;
    return payload;
}

int ZrWriteGroupFrame(const void* block, size_t blockSize, const char* path)
{
    size_t length = 0;
    const uint8_t* payload = ZrGroupFramePayload(block, blockSize, &length);
    if (!payload || !path) return 0;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD written = 0;
    bool whole = WriteFile(file, payload, static_cast<DWORD>(length), &written, nullptr) &&
                 written == length;
    whole = CloseHandle(file) && whole;
    if (!whole) DeleteFileA(path);
    return whole ? 1 : 0;
}

int ZrClipboardPutGroup(PixWindowRec* metafile, const char* groupFile, int plain)
{
    if (!ZrOpenClipboard()) {
        // The copier's file is of no use once the copy failed.
        if (groupFile) DeleteFileA(groupFile);
        return 0;
    }
    EmptyClipboard();
    int put = 0;
    if (metafile) {
        HENHMETAFILE picture = reinterpret_cast<HENHMETAFILE>(ZrCloseEnhMetaFile(metafile));
        if (picture) {
            if (SetClipboardData(CF_ENHMETAFILE, picture))
                put = 1;
            else
                DeleteEnhMetaFile(picture);
        }
    }
    UINT format = plain ? gGroupFormat : gGroupRefsFormat;
    if (groupFile) {
        if (format) {
            HGLOBAL block = ReadFramedFile(groupFile);
            if (block && PutBlock(block, format)) put = 1;
        }
        DeleteFileA(groupFile);
    }
    CloseClipboard();
    return put;
}

char* ZrClipboardGetGroupFile(int* damaged)
{
    if (damaged) *damaged = 0;
    bool plain = ZrIsGroupOnClipboard(), refs = ZrIsGroupRefsOnClipboard();
    if (!plain && !refs) return nullptr;
    if (!ZrOpenClipboard()) return nullptr;
    char* result = nullptr;
    HGLOBAL block = GetClipboardData(plain ? gGroupFormat : gGroupRefsFormat);
    size_t size = block ? GlobalSize(block) : 0;
    const void* bytes = size ? GlobalLock(block) : nullptr;
    if (bytes) {
        if (!ZrGroupFramePayload(bytes, size, nullptr)) {
            if (damaged) *damaged = 1;
        } else if (ZrTempFileName(gPasteName) && ZrWriteGroupFrame(bytes, size, gPasteName)) {
            result = gPasteName;
        }
        GlobalUnlock(block);
    } else if (damaged) {
        // Listed under our format but holding no bytes: nothing a paste can use.
        *damaged = 1;
    }
    CloseClipboard();
    return result;
}

int ZrClipboardPutPicture(PixWindowRec* bitmapWindow, PixWindowRec* metafile)
{
    if (!ZrOpenClipboard()) return 0;
    EmptyClipboard();
    int put = 0;
    if (bitmapWindow) {
        HGLOBAL dib = reinterpret_cast<HGLOBAL>(ZrMemPxToDIB(bitmapWindow));
        if (dib && PutBlock(dib, CF_DIB)) put = 1;
    }
    if (metafile) {
        HENHMETAFILE picture = reinterpret_cast<HENHMETAFILE>(ZrCloseEnhMetaFile(metafile));
        if (picture) {
            if (SetClipboardData(CF_ENHMETAFILE, picture))
                put = 1;
            else
                DeleteEnhMetaFile(picture);
        }
    }
    CloseClipboard();
    return put;
}

int ZrClipboardPutDIB(ZrDibRec* dib)
{
    if (!ZrOpenClipboard()) {
        if (dib) GlobalFree(reinterpret_cast<HGLOBAL>(dib));
        return 0;
    }
    EmptyClipboard();
    int put = dib ? PutBlock(reinterpret_cast<HGLOBAL>(dib), CF_DIB) : 0;
    CloseClipboard();
    return put;
}

int ZrClipboardPutText(const char* text, const char* language)
{
    if (!text) text = "";
    if (!ZrOpenClipboard()) return 0;
    EmptyClipboard();
    int put = ZrClipboardPutBytes(text, strlen(text) + 1, CF_TEXT) &&
              ZrClipboardPutLocale(ZrLanguageLocale(language));
    CloseClipboard();
    return put;
}

int ZrClipboardPutLines(const strseq* lines, const char* language)
{
    std::string text;
    if (lines)
        for (int i = lines->first; i <= lines->last; i++)
            if (lines->cells[i]) text += lines->cells[i];
    return ZrClipboardPutText(text.c_str(), language);
}

int ZrClipboardPutLinesCurrent(const strseq* lines)
{
    return ZrClipboardPutLines(lines, GetRsLanguage());
}

int ZrClearClipboard()
{
    if (!ZrOpenClipboard()) return 0;
    EmptyClipboard();
    CloseClipboard();
    return 1;
}

void ZrAddClipboardListener(void (*listener)())
{
    if (!listener) return;
    if (!gListeners) gListeners = new std::vector<void (*)()>;
    gListeners->push_back(listener);
}

void ZrNotifyClipboardListeners()
{
    if (!gListeners) return;
    // A listener may register another; the copy keeps the walk sound.
    std::vector<void (*)()> listeners = *gListeners;
    for (auto listener : listeners) listener();
}

void ZrFreeClipboardListeners()
{
    delete gListeners;
    gListeners = nullptr;
}
